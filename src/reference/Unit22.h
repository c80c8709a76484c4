#pragma once

#include "db/Dataset.h"
#include "ui/FormBase.h"

class QPushButton;
class QTableView;
class NormGridModel;

// Norm editor: the norms of one operation (pieces per shift, price per piece, bonus percent),
// typed straight into the grid. A changed cell is written at once; the empty line at the
// bottom takes a new norm of this operation. Enter and Esc both save and close.
class TForm22 : public FormBase {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);
    ~TForm22() override;

    QTableView* DBGrid1;
    QPushButton* Button1; // "Сохранить"
    QPushButton* Button2; // "Удалить"

    // The norms of the operation being edited, by norm quantity.
    Dataset norm;
    // The operation whose norms these are; every norm written here gets it.
    int OperationId = 0;

    // Shows the norms of `operationId` modally from `caller` (or on its own without one).
    int openFor(FormBase* caller, int operationId);

    // "Сохранить": writes what is still being typed, re-reads the price list on the same row
    // and closes.
    void Button1Click();
    // "Удалить": deletes the current norm unless it is the operation's last.
    void Button2Click();

protected:
    void reject() override; // Esc saves too

private:
    NormGridModel* m_model;
};

extern TForm22* Form22;
