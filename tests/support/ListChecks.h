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
