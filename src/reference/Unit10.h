#pragma once

#include "ui/EditDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// Operation dialog: which product, which kind of work and which kind of product (finished or
// blank) an operation of the price list is; a new operation gets its first norm at once.
class TForm10 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    QLineEdit* Edit1;     // "Марка изделия" (picked, not typed)
    QPushButton* Button3; // "..." product picker
    QLineEdit* Edit2;     // "Операция" (picked, not typed)
    QPushButton* Button4; // "..." operation-type picker
    QComboBox* ComboBox1; // "Вид": "Готовая продукция" (0), "Заготовки" (1)
    QPushButton* Button2; // "Отмена"

    // Tag: 1 new operation, 2 change. The choices and the operation being changed:
    int ProductId = 0;
    int OpTypeId = 0;
    int OperationId = 0;

    void FormActivate() override;
    void Button1Click(); // "Записать"
    void Button3Click(); // pick the product
    void Button4Click(); // pick the operation type

private:
    // A new operation is only of use with a norm: the norm editor opens for it at once, and
    // an operation left without any norm is taken back.
    void enterFirstNorm(int operationId);
};

extern TForm10* Form10;
