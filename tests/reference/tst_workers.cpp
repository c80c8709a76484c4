// The worker list as the office uses it: kept from the menu, and as the picker of the
// windows that need a worker (a shift record's worker, an assistant with his hours, the
// auxiliary work entry, the crew and painting distribution).
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit5.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "team/Unit132.h"
#include "ui/DataGrid.h"
#include "ui/LookupBox.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

const QDate kMonday(2024, 3, 11);

// Four workers (in list order: Абрамов, Иваненко, Иванов, Смирнов) and two departments.
struct Workers : LoggedIn {
    Workers() {
        Fixtures::addWorker(db, 11, "Абрамов А.А.");
        Fixtures::addWorker(db, 12, "Иванов И.И.");
        Fixtures::addWorker(db, 13, "Иваненко П.П.");
        Fixtures::addWorker(db, 14, "Смирнов С.С.");
        Fixtures::addDepartment(db, 1, "Сварочный участок");
        Fixtures::addDepartment(db, 2, "Участок покраски");
    }
    TForm5* list() const { return Form5; }
    Dataset& rows() const { return DataModule6->Workers; }
    QString fioOf(int id) const {
        return db.scalar(QStringLiteral("select fio from accounts_dep.person where id=%1").arg(id))
            .toString();
    }
    QString departmentOf(int id) const {
        return db.scalar(QStringLiteral("select s_staffpos_hl from accounts_dep.person where id=%1").arg(id))
            .toString();
    }
    // Opens the list from the journal's menu with `step` as what the user does in it.
    void fromMenu(std::function<void(QDialog*)> step) {
        user.steps << step;
        Form1->N1->trigger();
    }
};

} // namespace

class TestWorkers : public QObject {
    Q_OBJECT
private slots:
    // Each launcher sets exactly its row of settings and leaves everything else as it was.
    void launcherSettings_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("chooseIsDefault");
        QTest::addColumn<bool>("addShown");
        QTest::addColumn<bool>("deleteShown");
        QTest::addColumn<QString>("filterText");
        // Before each opening the list is left with "Добавить" and "Удалить" hidden and "Ив"
        // in the filter box; "not touched" shows as that state surviving.
        QTest::newRow("menu Рабочие") << 0 << "Изменить" << false << true << true << "Ив";
        QTest::newRow("shift record dialog") << 1 << "Выбрать" << true << false << false << "";
        QTest::newRow("assistant workers") << 11 << "Выбрать" << true << false << false << "";
        QTest::newRow("auxiliary work entry") << 24 << "Выбрать" << true << false << false << "";
        QTest::newRow("distribution window") << 33 << "Выбрать" << true << false << false << "";
    }
    void launcherSettings() {
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(bool, chooseIsDefault);
        QFETCH(bool, addShown);
        QFETCH(bool, deleteShown);
        QFETCH(QString, filterText);
        Workers t;
        TForm5* w = t.list();
        w->Button1->setVisible(false);
        w->Button3->setVisible(false);
        w->Button2->setVisible(false);
        w->Button2->setText("x");
        w->Edit1->setText("Ив");
        bool checked = false;
        t.user.steps << [&](QDialog*) {
            checked = true;
            QCOMPARE(w->Tag, tag);
            QCOMPARE(w->Button2->text(), caption);
            QCOMPARE(w->Button2->accessibleName(), caption);
            QCOMPARE(w->Button2->isDefault(), chooseIsDefault);
            QCOMPARE(w->Button1->isDefault(), !chooseIsDefault);
            QCOMPARE(w->Button1->isVisible(), addShown);
            QCOMPARE(w->Button3->isVisible(), deleteShown);
            QCOMPARE(w->Edit1->text(), filterText);
            QVERIFY(w->Edit1->isVisible());
            QVERIFY(t.rows().isOpen());
            // The filter in force is the box's: "Ив" leaves the two Иван-s.
            QCOMPARE(t.rows().recordCount(), filterText.isEmpty() ? 4 : 2);
            QCOMPARE(w->focusWidget(), w->Edit1);
        };
        PickTarget target;
        int id = 0;
        double hours = 0;
        switch (tag) {
        case 0:
            // The menu launcher shows "Изменить" but does not bring back a hidden one.
            w->Button2->setVisible(true);
            Form1->N1->trigger();
            break;
        case 1:
            w->pickForShiftRecord(nullptr, target);
            break;
        case 11:
            w->pickAssistant(nullptr, &id, &hours);
            break;
        case 24:
            w->pickForAuxWork(nullptr, target);
            break;
        case 33:
            w->pickForDistribution(nullptr, target);
            break;
        }
        QVERIFY(checked);
        QVERIFY(!t.rows().isOpen()); // closed again when the list returns
    }

    void addEditAndDeleteFromTheMenu() {
        Workers t;
        TForm5* w = t.list();
        t.fromMenu([&](QDialog*) {
            // Add: a new worker with a department.
            t.rows().setRecNo(3);
            t.user.steps << [&](QDialog* d) {
                QCOMPARE(d, static_cast<QDialog*>(Form2));
                QCOMPARE(Form2->windowTitle(), QStringLiteral("Заведение данных нового работника"));
                QVERIFY(Form2->Edit1->text().isEmpty());
                QCOMPARE(Form2->focusWidget(), Form2->Edit1);
                QCOMPARE(Form2->LCB_department->count(), 2);
                Form2->Edit1->setText("  Борисов Б.Б.  ");
                Form2->LCB_department->setCurrentIndex(1); // "Участок покраски"
                Form2->Button1->click();
                QVERIFY(!Form2->isVisible());
            };
            w->Button1->click();
            QCOMPARE(t.count("select count(*) from accounts_dep.person where fio='Борисов Б.Б.' and "
                             "s_staffpos_hl='Участок покраски'"),
                     1);
            QCOMPARE(t.rows().recordCount(), 5);
            QCOMPARE(t.rows().recNo(), 1);

            // Change the fourth worker (Иванов): the list stays on row 4.
            t.rows().setRecNo(4);
            QCOMPARE(t.rows().value("fio").toString(), QStringLiteral("Иванов И.И."));
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form2->windowTitle(), QStringLiteral("Изменение данных работника"));
                QCOMPARE(Form2->Edit1->text(), QStringLiteral("Иванов И.И."));
                QCOMPARE(Form2->WorkerId, 12);
                Form2->Edit1->setText("Иванов И.Ю.");
                Form2->Button1->click();
            };
            w->Button2->click();
            QCOMPARE(t.fioOf(12), QStringLiteral("Иванов И.Ю."));
            QCOMPARE(t.rows().recNo(), 4);
            QVERIFY(w->isVisible());

            // Delete answered No changes nothing; Yes deletes and keeps the row number.
            t.rows().setRecNo(2);
            t.user.answers = {false};
            w->Button3->click();
            QCOMPARE(t.count("select count(*) from accounts_dep.person"), 5);
            QCOMPARE(t.user.shown.last().text, QStringLiteral("Удалить работника?"));
            QCOMPARE(t.user.shown.last().caption, QStringLiteral("Удаление"));
            const int doomed = t.rows().value("id").toInt();
            t.user.answers = {true};
            w->Button3->click();
            QCOMPARE(
                t.count(QStringLiteral("select count(*) from accounts_dep.person where id=%1").arg(doomed)),
                0);
            QCOMPARE(t.rows().recordCount(), 4);
            QCOMPARE(t.rows().recNo(), 2);
        });
        QCOMPARE(Form1->DateT->date(), QDate::currentDate());
    }

    // Changing a worker keeps his department: the box starts from it, and a department the
    // ERP list does not hold is kept unless another is chosen.
    void changingAWorkerKeepsHisDepartment_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shownIndex");
        QTest::newRow("known department") << "Участок покраски" << 1;
        QTest::newRow("department the list lacks") << "Цех 1" << -1;
    }
    void changingAWorkerKeepsHisDepartment() {
        QFETCH(QString, stored);
        QFETCH(int, shownIndex);
        Workers t;
        t.db.exec(
            QStringLiteral("update accounts_dep.person set s_staffpos_hl='%1' where id=14").arg(stored));
        // The box's last choice from a previous opening must not leak into this worker.
        Form2->LCB_department->reopen();
        Form2->LCB_department->setCurrentIndex(0);
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", 14));
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form2->LCB_department->currentIndex(), shownIndex);
                Form2->Edit1->setText("Смирнов С.А.");
                Form2->Button1->click();
            };
            Form5->Button2->click();
        });
        QCOMPARE(t.fioOf(14), QStringLiteral("Смирнов С.А."));
        QCOMPARE(t.departmentOf(14), stored);
    }

    void newWorkerWithoutDepartmentOrName() {
        Workers t;
        Form2->LCB_department->setKeyValue(QVariant());
        t.fromMenu([&](QDialog*) {
            t.user.steps << [&](QDialog*) {
                Form2->Edit1->setText("   ");
                Form2->Button1->click();
                QVERIFY(Form2->isVisible()); // the dialog stays for the name
                QCOMPARE(t.user.shown.last().text, QStringLiteral("ФИО нужно заполнить!"));
                QCOMPARE(t.user.shown.last().caption, QStringLiteral("Ошибка"));
                QCOMPARE(int(t.user.shown.last().icon), int(Messages::Icon::Error));
                Form2->Edit1->setText("Новиков Н.Н.");
                Form2->Button1->click();
            };
            Form5->Button1->click();
        });
        QCOMPARE(t.count("select count(*) from accounts_dep.person"), 5);
        QCOMPARE(
            t.db.scalar("select s_staffpos_hl from accounts_dep.person where fio='Новиков Н.Н.'").toString(),
            QString());
    }

    // Turning the wheel moves the look-up box that has the focus, wherever the mouse is.
    void wheelTurnsTheFocusedLookup() {
        Workers t;
        t.fromMenu([&](QDialog*) {
            t.user.steps << [&](QDialog*) {
                Form2->LCB_department->setKeyValue(QVariant());
                Form2->LCB_department->setFocus();
                QWheelEvent down(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(Form2->Edit1, &down);
                QCOMPARE(Form2->LCB_department->currentIndex(), 0);
                QCoreApplication::sendEvent(Form2, &down);
                QCOMPARE(Form2->LCB_department->currentIndex(), 1);
                // Over a box without the focus, the wheel changes nothing.
                Form2->Edit1->setFocus();
                QWheelEvent up(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(Form2->LCB_staffpos, &up);
                QCoreApplication::sendEvent(Form2->LCB_department, &up);
                QCOMPARE(Form2->LCB_department->currentIndex(), 1);
            };
            Form5->Button1->click();
        });
    }

    // Tags 1, 24 and 33 hand the chosen worker's trimmed name and id to the asking window.
    void pickersHandBackTheWorker_data() {
        QTest::addColumn<int>("tag");
        QTest::newRow("shift record dialog") << 1;
        QTest::newRow("auxiliary work entry") << 24;
        QTest::newRow("distribution window") << 33;
    }
    void pickersHandBackTheWorker() {
        QFETCH(int, tag);
        Workers t;
        t.db.exec("update accounts_dep.person set fio='  Иванов И.И. ' where id=12");
        QLineEdit box;
        int id = 0;
        t.user.steps << [&](QDialog*) {
            typeText(Form5->Edit1, "иванов");
            QCOMPARE(t.rows().recordCount(), 0); // the stored name begins with blanks
            Form5->Edit1->clear();
            QVERIFY(t.rows().locate("id", 12));
            QTest::keyClick(Form5->Edit1, Qt::Key_Return); // Enter chooses
            QVERIFY(!Form5->isVisible());
        };
        const PickTarget target{&box, &id};
        const int result = tag == 1    ? Form5->pickForShiftRecord(nullptr, target)
                           : tag == 24 ? Form5->pickForAuxWork(nullptr, target)
                                       : Form5->pickForDistribution(nullptr, target);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(box.text(), QStringLiteral("Иванов И.И."));
        QCOMPARE(id, 12);
        QCOMPARE(Form5->Chosen, 1);
    }

    // An assistant: the hours dialog must be confirmed with hours above 0; until then the
    // list stays open for another choice.
    void assistantNeedsHours() {
        Workers t;
        int id = 0;
        double hours = 0;
        t.user.steps << [&](QDialog*) {
            QVERIFY(t.rows().locate("id", 13));
            // Cancelled.
            t.user.steps << [&](QDialog* d) {
                QCOMPARE(d, static_cast<QDialog*>(Form132));
                QCOMPARE(Form132->windowTitle(), QStringLiteral("Ввод данных (132)"));
                QCOMPARE(Form132->Label1->text(), QStringLiteral("Иваненко П.П."));
                QVERIFY(Form132->Edit1->text().isEmpty());
                Form132->Button2->click();
            };
            Form5->Button2->click();
            QVERIFY(Form5->isVisible());
            QCOMPARE(Form5->Chosen, 0);
            // 0 hours are refused.
            t.user.steps << [&](QDialog*) {
                QTest::keyClicks(Form132->Edit1, "0");
                Form132->Button1->click();
            };
            Form5->Button2->click();
            QCOMPARE(t.user.shown.last().text, QStringLiteral("Значение должно быть больше 0!"));
            QCOMPARE(t.user.shown.last().caption, QStringLiteral("Ошибка"));
            QVERIFY(Form5->isVisible());
            QCOMPARE(Form5->Chosen, 0);
            QCOMPARE(id, 0);
            // A second choice with hours closes the list with the worker and his hours.
            t.user.steps << [&](QDialog*) {
                typeText(Form132->Edit1, "6ч");
                QCOMPARE(Form132->Edit1->text(), QStringLiteral("6"));
                QTest::keyClick(Form132->Edit1, Qt::Key_Return);
            };
            doubleClickRow(Form5->DBGrid1, t.rows().recNo() - 1);
            QVERIFY(!Form5->isVisible());
            QCOMPARE(Form5->Chosen, 1);
        };
        QCOMPARE(Form5->pickAssistant(nullptr, &id, &hours), int(QDialog::Accepted));
        QCOMPARE(id, 13);
        QCOMPARE(hours, 6.0);
        QCOMPARE(Form5->Chosen, 1);
    }

    // With nothing to choose, "Выбрать" and a double-click do nothing.
    void nothingToChoose() {
        Workers t;
        int id = 0;
        double hours = 0;
        t.user.steps << [&](QDialog*) {
            typeText(Form5->Edit1, "Ю");
            QCOMPARE(t.rows().recordCount(), 0);
            Form5->Button2->click();
            doubleClickRow(Form5->DBGrid1, 0);
            QVERIFY(Form5->isVisible());
            Form5->Button4->click(); // "Выход"
        };
        QCOMPARE(Form5->pickAssistant(nullptr, &id, &hours), int(QDialog::Rejected));
        QCOMPARE(Form5->Chosen, 0);
        QCOMPARE(t.user.modals.size(), 1);
        QVERIFY(t.user.shown.isEmpty());
    }

    // The filter box: first letters in any case, Up/Down walk the list, and no other key
    // but typing and Backspace does anything in the box.
    void filterBoxKeys() {
        Workers t;
        t.fromMenu([&](QDialog*) {
            QLineEdit* box = Form5->Edit1;
            box->setFocus();
            typeText(box, "ива");
            QCOMPARE(t.rows().recordCount(), 2);
            QCOMPARE(t.rows().value("fio").toString(), QStringLiteral("Иваненко П.П."));
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(t.rows().value("fio").toString(), QStringLiteral("Иванов И.И."));
            QCOMPARE(Form5->DBGrid1->currentIndex().row(), 1);
            QTest::keyClick(box, Qt::Key_Up);
            QCOMPARE(t.rows().recNo(), 1);
            for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete, Qt::Key_End}) {
                QTest::keyClick(box, key);
                QCOMPARE(box->text(), QStringLiteral("ива"));
                QCOMPARE(box->cursorPosition(), 3);
            }
            QTest::keyClick(box, Qt::Key_Backspace);
            QCOMPARE(box->text(), QStringLiteral("ив"));
            box->clear();
            QCOMPARE(t.rows().recordCount(), 4);
            QVERIFY(!t.rows().isFiltered());
            box->setText("Ив");
        });
        // The maintenance filter is still in force at the next maintenance opening.
        t.fromMenu([&](QDialog*) { QCOMPARE(t.rows().recordCount(), 2); });
    }

    // A worker with records is not deleted: they would name nobody.
    void workerWithRecordsIsKept() {
        Workers t;
        Fixtures::addProductOperation(t.db, 601, "КР-1", 701, 501, "Штамповка");
        Fixtures::addShiftRecord(t.db, {14, 601, 701, kMonday});
        Fixtures::addAuxRecord(t.db, 14, kMonday);
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", 14));
            t.user.answers = {true};
            Form5->Button3->click();
        });
        QCOMPARE(t.count("select count(*) from accounts_dep.person where id=14"), 1);
        QCOMPARE(t.user.shown.last().caption, QStringLiteral("Ошибка"));
        QCOMPARE(
            t.user.shown.last().text,
            QStringLiteral("Работника нельзя удалить: на него заведены записи смен (1), записи хоз. работ и "
                           "среднесдельной (1)."));
    }
};

QTEST_MAIN(TestWorkers)
#include "tst_workers.moc"
