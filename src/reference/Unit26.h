#pragma once

#include "db/Dataset.h"
#include "ui/ListWindow.h"

// Nomenclature groups: the groups products and auxiliary work are booked to, kept here
// (added, renamed, marked not in use, deleted while nothing belongs to them), and the
// group picker of the auxiliary work entry.
class TForm26 : public ListWindow {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
    ~TForm26() override;

    // The groups (level 2 of the classifier), with "V" for those not in use.
    Dataset& item;
    // What belongs to a group: products, auxiliary records, shift records of its products.
    Dataset item_gds;

    // Launchers: Tag 0 from the menu "Ном. группы"; Tag 24 the auxiliary work entry's group
    // (only groups in use are offered, whatever is typed into the filter box).
    int openFromMenu(FormBase* caller);
    int pickForAuxWork(FormBase* caller, PickTarget target);

    void FormActivate() override;
    void DBGrid1DblClick(); // change or choose ("Изменить"/"Выбрать" too)
    void Button1Click();    // delete
    void Button2Click();    // add

private:
    void setPickerLook(bool picker);
};

extern TForm26* Form26;
