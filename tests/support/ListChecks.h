#pragma once

#include "support/LoggedIn.h"
#include "ui/ListWindow.h"

// What a user tries on one row of a reference list: in the open list "Изменить", a
// double-click and "Удалить" answered Yes to every question; then, opened as a picker by
// `openPicker`, "Выбрать". Use on rows that must stay as they are (the reserved ones).
inline void tryEveryCommandOn(LoggedIn& t, ListWindow* list, int id,
                              const std::function<void()>& openMaintenance,
                              const std::function<void()>& openPicker) {
    t.user.steps << [&t, list, id](QDialog*) {
        QVERIFY(list->listDataset().locate("id", id));
        t.user.answers = {true, true, true};
        list->Button2->click();
        doubleClickRow(list->DBGrid1, list->listDataset().recNo() - 1);
        list->Button3->click();
    };
    openMaintenance();
    t.user.steps << [list, id](QDialog*) {
        QVERIFY(list->listDataset().locate("id", id));
        list->Button2->click();
        QVERIFY(list->isVisible());
    };
    openPicker();
}

// One row of a list's launcher table: what the list shows while it is open, and what stays
// after it returns.
struct LauncherRow {
    int tag;
    QString caption;       // of the change-or-choose button
    bool chooseIsDefault;  // while open
    bool maintenanceShown; // "Добавить" and "Удалить"
    bool filterShown;
    QString filterText;
    int rows; // rows the list shows
    bool chooseDefaultAfter;
    bool filterShownAfter;
    bool closedAfter = true; // the list's query closed again when it returns
};
Q_DECLARE_METATYPE(LauncherRow)

// Opens the list with `open` and compares what it shows with the row.
inline void checkLauncher(LoggedIn& t, ListWindow* list, const LauncherRow& row,
                          const std::function<void()>& open) {
    bool looked = false;
    t.user.steps << [&](QDialog*) {
        looked = true;
        QCOMPARE(list->Tag, row.tag);
        QCOMPARE(list->Button2->text(), row.caption);
        QCOMPARE(list->Button2->accessibleName(), row.caption);
        QCOMPARE(list->Button2->isDefault(), row.chooseIsDefault);
        QCOMPARE(list->Button1->isVisible(), row.maintenanceShown);
        QCOMPARE(list->Button3->isVisible(), row.maintenanceShown);
        QCOMPARE(list->Edit1->isVisible(), row.filterShown);
        QCOMPARE(list->Edit1->text(), row.filterText);
        QVERIFY(list->listDataset().isOpen());
        QCOMPARE(list->listDataset().recordCount(), row.rows);
    };
    open();
    QVERIFY(looked);
    QCOMPARE(list->Button2->isDefault(), row.chooseDefaultAfter);
    QCOMPARE(list->Edit1->isVisibleTo(list), row.filterShownAfter);
    QCOMPARE(!list->listDataset().isOpen(), row.closedAfter);
}
