#pragma once

#include "ui/EditDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Group dialog: a nomenclature group's name and whether it is still in use.
class TForm29 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);
    ~TForm29() override;

    QLineEdit* Edit1;     // "Наименование"
    QCheckBox* CheckBox1; // "Не используется"
    QPushButton* Button6; // "Выход"

    // Tag: 1 new group, 2 change. The group being changed:
    int GroupId = 0;

    void FormActivate() override;
    // "Записать": writes the group and re-reads the group list.
    void Button1Click();
};

extern TForm29* Form29;
