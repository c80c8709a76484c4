#pragma once

#include "db/Dataset.h"
#include "ui/EditDialog.h"

class LookupBox;
class QLineEdit;
class QPushButton;

// Product dialog: a new product's brand, boxes factor and nomenclature group, or a product's
// changed ones. Products are written to the ERP's goods table.
class TForm7 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

    QLineEdit* Edit1;   // "Марка"
    QLineEdit* Edit2;   // "Расценка" (the boxes factor, massa)
    LookupBox* cb_item; // nomenclature group

    // The nomenclature groups in use, for the group box.
    Dataset item;

    QPushButton* Button2; // "Отмена"

    // Tag: 1 new product, 2 change. The product being changed:
    qint64 ProductId = 0;

    void FormActivate() override;
    // "Записать": checks the fields and the brand, writes the goods row, re-reads the list.
    void Button1Click();
};

extern TForm7* Form7;
