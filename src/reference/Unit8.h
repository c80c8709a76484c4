#pragma once

#include "db/Command.h"
#include "ui/ListWindow.h"

// Operation types: the kinds of work done on products, kept here, and the type picker of
// the operation dialog.
class TForm8 : public ListWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // Launchers: Tag 0 from the menu "Операции"; Tag 1 the operation dialog's type.
    int openFromMenu(FormBase* caller);
    int pickForOperation(FormBase* caller, PickTarget target);

    void FormActivate() override;
    void Button1Click(); // add
    void Button2Click(); // rename or choose
    void Button3Click(); // delete a type no operation uses

private:
    Command m_delete;
};

extern TForm8* Form8;
