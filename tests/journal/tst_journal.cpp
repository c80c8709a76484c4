// The shift journal used as the office uses it: log in, pick a date and shift, accept
// records by double-click, delete with confirmation.
#include "db/Unit6.h"
#include "support/FakeMessages.h"
#include "support/Fixtures.h"
#include "support/ProgramUnderTest.h"
#include "ui/DataGrid.h"

#include <QCheckBox>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHideEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QDate kSaturday(2024, 3, 9);
const QDate kMonday(2024, 3, 11);

// A small plant with a logged-in journal showing kMonday.
struct Journal {
    // Members are built in declaration order, so db exists before program is constructed from it,
    // and user is in place before login can show any message.
    TestDatabase db;
    FakeMessages user;
    ProgramUnderTest program{db};

    // Workers and the product operation go into the database before login. The default code can
    // toggle marks; shopMasterCannotChangeTheStatus passes "shopflr" to show that another code
    // cannot.
    explicit Journal(const QString& code = QStringLiteral("53172640")) {
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
        Fixtures::addProductOperation(db, 601, "КР-1", 701, 501, "Штамповка");
        program.login(code);
        j()->show();
    }
    // Returns the global Form1 set up by the login rather than a member, so every test reaches the
    // same journal form.
    TForm1* j() const { return Form1; }
    // Setting the date alone does not reload the list. The Return key is what triggers the reload,
    // as dateReloadsOnEnterNotOnTab checks.
    void showDate(const QDate& d) {
        j()->DateT->setDate(d);
        QTest::keyClick(j()->DateT, Qt::Key_Return);
    }
    // Inserts straight into the database with product 601 and operation 701 and returns the new
    // row id. The nullOk flag goes to Fixtures next to ok; hiddenAndNullMarksAreNotListed uses it
    // for one of its empty-mark rows.
    int add(int worker, const QDate& d, const QString& ok, int shift = 1, bool nullOk = false) {
        Fixtures::ShiftRecord r{worker, 601, 701, d, shift};
        r.ok = ok;
        r.nullOk = nullOk;
        return Fixtures::addShiftRecord(db, r);
    }
    // Reads the stored mark from smena, not from the form's dataset, so a test sees what was
    // written rather than what is shown.
    QString okOf(int id) {
        return db.scalar(QStringLiteral("select ok from accounts_dep.smena where id=%1").arg(id)).toString();
    }
    // The dataset behind the grid's current source, that is, what the journal is listing for the
    // chosen date and shift.
    Dataset& shown() const { return j()->DBGrid2->source()->dataset(); }
    // The row is selected first so the dataset's current record is the one under the clicked cell.
    void doubleClickRow(int row) {
        DataGrid* g = j()->DBGrid2;
        g->selectRow(row);
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        // A double-click is a press, a release and a second press that the view sees as double.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

// Each slot builds its own Journal, so no database or form state carries over between tests.
class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void opensOnTodayWithTheFirstShift() {
        Journal t;
        QCOMPARE(t.j()->DateT->date(), QDate::currentDate());
        QVERIFY(t.j()->RadioButton1->isChecked());
        QVERIFY(t.j()->RadioButton1->font().bold());
        // The grid starts bound to DataSource1, the shift 1 source.
        QCOMPARE(t.j()->DBGrid2->source(), t.j()->DataSource1);
        QCOMPARE(t.j()->windowTitle(), QStringLiteral("Табель"));
        // Right after login, the datasets for all four shifts are already open, not only the one
        // shown.
        for (int shift = 1; shift <= 4; ++shift)
            QVERIFY(DataModule6->smenaDataset(shift).isOpen());
    }

    // Both "да" and "ok" count as accepted and flip to "no". Any other text, empty included, flips
    // to "ok".
    void statusToggle_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("да becomes no") << QStringLiteral("да") << "no";
        QTest::newRow("ok becomes no") << "ok" << "no";
        QTest::newRow("no becomes ok") << "no" << "ok";
        QTest::newRow("empty becomes ok") << "" << "ok";
        QTest::newRow("other text becomes ok") << "x" << "ok";
    }
    void statusToggle() {
        QFETCH(QString, before);
        Journal t;
        const int id = t.add(11, kMonday, before);
        t.showDate(kMonday);
        QCOMPARE(t.shown().recordCount(), 1);
        t.doubleClickRow(0);
        QTEST(t.okOf(id), "after");
        // A successful toggle shows no message at all.
        QVERIFY(t.user.shown.isEmpty());
        // The list was read again and shows the new mark.
        QTEST(t.shown().value("ok").toString(), "after");
    }

    void shopMasterCannotChangeTheStatus() {
        Journal t(QStringLiteral("shopflr"));
        const int id = t.add(11, kMonday, "no");
        t.showDate(kMonday);
        t.doubleClickRow(0);
        // With the other login code, the double-click leaves the stored mark as it was.
        QCOMPARE(t.okOf(id), QStringLiteral("no"));
    }

    void statusColours() {
        Journal t;
        t.add(11, kMonday, "ok");
        t.add(12, kMonday, "no");
        t.showDate(kMonday);
        DatasetModel* m = t.j()->DBGrid2->source();
        // Column 10 is checked by its header text before its colours are read, so a column shift
        // fails here first.
        const int okColumn = 10;
        QCOMPARE(m->headerData(okColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("OK"));
        const QModelIndex accepted = m->index(0, okColumn); // Кузнецов, "ok"
        const QModelIndex open = m->index(1, okColumn);     // Смирнов, "no"
        // Accepted marks are dark green (0, 128, 0). Open ones are red and bold.
        QCOMPARE(m->data(accepted, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
        QCOMPARE(m->data(open, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(m->data(open, Qt::FontRole).value<QFont>().bold());
        // Column 9 is present in the model but hidden in the view.
        QVERIFY(t.j()->DBGrid2->isColumnHidden(9)); // "Премия (%)"
    }

    // Three Monday rows: one marked "ta" and two with empty marks, one of those added with nullOk.
    // Only one must be listed, and its mark reads back as empty.
    void hiddenAndNullMarksAreNotListed() {
        Journal t;
        t.add(11, kMonday, "ta");
        t.add(12, kMonday, "", 1, true);
        t.add(12, kMonday, "", 1);
        t.showDate(kMonday);
        QCOMPARE(t.shown().recordCount(), 1);
        QCOMPARE(t.shown().value("ok").toString(), QString());
    }

    void workerFoundOnlyByCodeIsListed() {
        Journal t;
        // Worker 5001 is known to the ERP as person 90001 whose code holds 5001.
        Fixtures::addPersonByCode(t.db, 90001, 5001, "Орлов О.О.");
        // The record goes on shift 4, so it appears only after switching to that shift.
        t.add(5001, kMonday, "no", 4);
        t.showDate(kMonday);
        // Clicking the fourth radio button sets ShiftSelector to 4 and reloads the list.
        t.j()->RadioButton4->click();
        QCOMPARE(t.j()->ShiftSelector, 4);
        QCOMPARE(t.shown().recordCount(), 1);
        QCOMPARE(t.shown().value("fio").toString(), QStringLiteral("Орлов О.О."));
    }

    void weekendBox() {
        Journal t;
        // A Saturday ticks CBox1 and makes it bold. Going back to Monday clears both.
        t.showDate(kSaturday);
        QVERIFY(t.j()->CBox1->isChecked());
        QVERIFY(t.j()->CBox1->font().bold());
        t.showDate(kMonday);
        QVERIFY(!t.j()->CBox1->isChecked());
        QVERIFY(!t.j()->CBox1->font().bold());
    }

    void dateReloadsOnEnterNotOnTab() {
        Journal t;
        t.add(11, kMonday, "no");
        t.j()->DateT->setDate(kMonday);
        // Tab leaves the query's "data" parameter at today, so the Monday row is not listed yet.
        QTest::keyClick(t.j()->DateT, Qt::Key_Tab);
        QCOMPARE(t.shown().recordCount(), 0);
        QCOMPARE(DataModule6->Smena1.param("data").toDate(), QDate::currentDate());
        // The keypad Enter reloads just as Return does.
        QTest::keyClick(t.j()->DateT, Qt::Key_Enter);
        QCOMPARE(t.shown().recordCount(), 1);
    }

    void dateReloadsWhenTheCalendarCloses() {
        Journal t;
        t.add(11, kMonday, "no");
        t.j()->DateT->setDate(kMonday);
        QCOMPARE(t.shown().recordCount(), 0);
        // The drop-down calendar closing is what the picker reports as the choice made.
        QHideEvent closed;
        // The hide event is sent straight to the calendar widget, with no popup actually shown.
        QCoreApplication::sendEvent(t.j()->DateT->calendarWidget(), &closed);
        // QTRY_COMPARE retries until its timeout, so a reload that arrives after the event returns
        // still passes.
        QTRY_COMPARE(t.shown().recordCount(), 1);
    }

    void comingBackFromAWindowReturnsToToday() {
        Journal t;
        t.showDate(kMonday);
        QDialog other;
        // Returning from a child window resets the date to today, dropping the Monday chosen
        // before.
        t.j()->showChild(&other);
        QCOMPARE(t.j()->DateT->date(), QDate::currentDate());
    }

    void shiftsShowTheirOwnRecords() {
        Journal t;
        t.add(11, kMonday, "no", 1);
        t.add(11, kMonday, "no", 2);
        t.add(12, kMonday, "no", 2);
        t.add(12, kMonday, "no", 3);
        t.showDate(kMonday);
        // Per shift 1 to 4: one row, two rows, one row, none.
        const int expected[] = {1, 2, 1, 0};
        QRadioButton* buttons[] = {t.j()->RadioButton1, t.j()->RadioButton2, t.j()->RadioButton3,
                                   t.j()->RadioButton4};
        // The loop runs from shift 4 down to 1 so every click changes the shift. It ends on shift
        // 1, which lets the last check confirm that button 4 lost its bold.
        for (int i = 3; i >= 0; --i) {
            buttons[i]->click();
            QCOMPARE(t.j()->ShiftSelector, i + 1);
            QCOMPARE(t.shown().recordCount(), expected[i]);
            QVERIFY(buttons[i]->font().bold());
        }
        QVERIFY(!t.j()->RadioButton4->font().bold());
    }

    void deleteAnsweredNoChangesNothing() {
        Journal t;
        const int id = t.add(11, kMonday, "no");
        t.showDate(kMonday);
        // Queues a "no" reply to the confirmation question that Button3 asks.
        t.user.answers = {false};
        t.j()->Button3->click();
        QCOMPARE(t.user.shown.size(), 1);
        QCOMPARE(t.user.shown[0].text, QStringLiteral("Удалить позицию из списка?"));
        QCOMPARE(t.user.shown[0].caption, QStringLiteral("Удаление"));
        QCOMPARE(t.db.scalar(QStringLiteral("select count(*) from accounts_dep.smena where id=%1").arg(id)).toInt(), 1);
        // A refused delete leaves h_tabel untouched as well.
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.h_tabel").toInt(), 0);
        QCOMPARE(t.shown().recordCount(), 1);
    }

    void deleteKeepsTheHoursGridInStep() {
        Journal t;
        const int first = t.add(11, kMonday, "no");
        t.add(11, kMonday, "no"); // 8 hours each
        // The d11 column is 11 March, holding 16 hours, two records of 8 each. The d12 value of 5
        // must survive the delete.
        t.db.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d11, d12) values(11, 1, 3, 2024, 16, 5)");
        t.showDate(kMonday);
        // Makes the first record current so it is the one Button3 deletes.
        QVERIFY(t.shown().locate("id", first));
        t.user.answers = {true};
        t.j()->Button3->click();
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.smena").toInt(), 1);
        // After the delete, d11 drops from 16 to 8 and only the one remaining record is left.
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), 8);
        QCOMPARE(t.db.scalar("select d12 from accounts_dep.h_tabel").toInt(), 5);
        QCOMPARE(t.shown().recordCount(), 1);
        QCOMPARE(t.j()->DateT->date(), kMonday);
    }

    void failedUpkeepLeavesTheRecord() {
        Journal t;
        const int id = t.add(11, kMonday, "no");
        t.showDate(kMonday);
        // Renaming h_tabel makes the hours update fail after the confirmation.
        t.db.exec("alter table accounts_dep.h_tabel rename to h_tabel_away");
        t.user.answers = {true};
        t.j()->Button3->click();
        // Two messages: the confirmation question, then the error that names the table.
        QCOMPARE(t.user.shown.size(), 2);
        QCOMPARE(t.user.shown[1].kind, QStringLiteral("standardError"));
        QVERIFY2(t.user.shown[1].text.contains("h_tabel"), qPrintable(t.user.shown[1].text));
        // The record and its hours cell change together: the refused cell keeps the record.
        QCOMPARE(t.db.scalar(QStringLiteral("select count(*) from accounts_dep.smena where id=%1").arg(id)).toInt(), 1);
    }

    void emptyShiftIgnoresDeleteAndDoubleClick() {
        Journal t;
        t.showDate(kMonday);
        t.j()->Button3->click();
        // The handler is called directly, since an empty grid has no row to click.
        t.j()->DBGrid2DblClick();
        QVERIFY(t.user.shown.isEmpty());
    }

    void menuIsComplete() {
        Journal t;
        const QStringList top{"Справочники", "Табель", "Отчеты", "Выход", "Импорт", "Структура БД"};
        QStringList captions;
        for (QAction* a : t.j()->MainMenu1->actions())
            captions << a->text();
        QCOMPARE(captions, top);
        QVERIFY(!t.j()->N12->isVisible());
        QVERIFY(!t.j()->N16->isVisible());
        QStringList timesheet;
        // The N11 submenu must hold these six timesheet entries in this order.
        for (QAction* a : t.j()->N11->menu()->actions())
            timesheet << a->text();
        QCOMPARE(timesheet, (QStringList{"Табель сделка", "Табель по сменам", "Табель хоз. работ",
                                         "Табель ср. сдельная", "Общий табель", "Общий табель ЗП"}));
    }

    void exitClosesTheJournal() {
        Journal t;
        QVERIFY(t.j()->isVisible());
        // Escape hides the journal window.
        QTest::keyClick(t.j(), Qt::Key_Escape);
        QVERIFY(!t.j()->isVisible());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
