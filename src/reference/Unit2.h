#pragma once

#include "db/Command.h"
#include "db/Dataset.h"
#include "ui/EditDialog.h"

class LookupBox;
class QLineEdit;
class QPushButton;

// Worker dialog: a new worker's name and department, or a worker's changed ones.
class TForm2 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    QLineEdit* Edit1;          // "ФИО"
    LookupBox* LCB_department; // "Подразделение"
    LookupBox* LCB_staffpos;   // "Должность" (chosen, not stored)
    LookupBox* LCB_roles;      // "Роль" (chosen, not stored)

    // The ERP's look-up tables behind the three boxes.
    Dataset department;
    Dataset staffpos;
    Dataset roles;
    // Writes and deletes of workers.
    Command cmd_person;

    QPushButton* Button2; // "Отмена"

    // Tag: 1 new worker, 2 change. The worker being changed:
    int WorkerId = 0;

    void FormActivate() override;
    // "Записать": checks the name, then inserts or updates the worker and closes.
    void Button1Click();

    // Closes and opens the three look-up tables so they show current data.
    void reopenLookups();
    // Change mode: the department box starts from the department the worker has stored (found
    // by its caption). A department the list does not hold is kept as it is unless another
    // one is chosen.
    void startFromStoredDepartment(const QString& stored);
    // New worker: no stored department to keep.
    void forgetStoredDepartment();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_storedDepartment;
};

extern TForm2* Form2;
