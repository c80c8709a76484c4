#pragma once

#include "db/Command.h"
#include "ui/EditDialog.h"

class QLineEdit;
class QPushButton;

// Operation type dialog: the name of a new kind of work, or a new name for one.
class TForm9 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    QLineEdit* Edit1; // "Операция"

    QPushButton* Button2; // "Отмена"

    // Tag: 1 new type, 2 rename. The type being renamed:
    int TypeId = 0;

    // Writes of the operation types.
    Command vid_oper;

    void FormActivate() override;
    // "Записать": checks the name, writes the type, re-reads the list and closes.
    void Button1Click();
};

extern TForm9* Form9;
