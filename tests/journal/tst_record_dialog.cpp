// The shift record dialog as the shop master uses it: pick a worker and an operation with its
// price, type pieces, rejects and hours, save (the hours grid follows), then list assistants
// and save them as records of their own. Also two workstations saving at the same moment.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/RecordDialogSteps.h"
#include "support/OtherWorkstation.h"
#include "team/Unit132.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>


namespace {

const QDate kMonday(2024, 3, 11);
const QDate kTuesday(2024, 3, 12);

// Two workers, a welding operation of КР-1 (lowest norm 2.50) and a powder-painting one of
// КР-2 (10.00); the journal shows Monday, shift 1.
struct Shop : LoggedIn {
    Shop() {
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
        Fixtures::addWorker(db, 13, "Орлов О.О.");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addProduct(db, 602, "КР-2", 100);
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(501, 'Сварка')");
        db.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values(701, 501, 0, 601), (702, 3, 0, "
                "602)");
        db.exec("insert into accounts_dep.norm(o_id, norma, prize, price) values(701, 100, 0, 2.5), (702, "
                "50, 0, 10)");
        showMonday();
    }
    // Coming back from the dialog the journal shows today again; the clerk turns back to Monday.
    static void showMonday() {
        Form1->DateT->setDate(kMonday);
        QTest::keyClick(Form1->DateT, Qt::Key_Return);
    }
    void pick(int workerId, int operationId) { RecordDialogSteps::pick(user, workerId, operationId); }
    static void type(QLineEdit* box, const QString& text) { RecordDialogSteps::type(box, text); }
    // A new record through "Добавить": worker, operation, pieces, rejects, hours, colour.
    void addRecord(int workerId, int operationId, const QString& pieces, const QString& rejects,
                   const QString& hours, const QString& colour = {}, std::function<void()> more = {}) {
        user.steps << [=, this](QDialog*) {
            pick(workerId, operationId);
            type(Form11->Edit3, pieces);
            type(Form11->Edit4, rejects);
            type(Form11->Edit6, hours);
            Form11->Edit5->setText(colour);
            Form11->Button1->click();
            if (more) more();
        };
        Form1->Button1->click();
    }
    int records(const QString& where = "true") const {
        return count(QStringLiteral("select count(*) from accounts_dep.smena where %1").arg(where));
    }
};

} // namespace

class TestRecordDialog : public QObject {
    Q_OBJECT
private slots:
    void newRecordAndItsHoursCell() {
        Shop t;
        t.addRecord(11, 701, "100", "4", "8", {}, [&] {
            QCOMPARE(Form11->windowTitle(), QStringLiteral("Заведение новой позиции (11)"));
            QCOMPARE(Form11->Edit2->text(), QStringLiteral("КР-1; Сварка; Готовая продукция"));
            QCOMPARE(Form11->Edit9->text().replace(',', '.'), QStringLiteral("250.0000"));
            QVERIFY(!Form11->Edit5->isEnabled());   // not a paint operation
            QVERIFY(!Form11->Button1->isEnabled()); // saved and locked
            QVERIFY(Form11->CheckBox1->isEnabled());
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QCOMPARE(t.records("w_id=11 and i_id=601 and o_id=701 and cena=2.5 and kol_vo=100 and brak=4 and "
                           "data='2024-03-11' and smena=1 and color=0 and time=8 and ok='no' and "
                           "vvod=current_date"),
                 1);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), 8);
        Shop::showMonday();
        QCOMPARE(DataModule6->Smena1.recordCount(), 1); // the journal shows it
    }

    void refusedRecords_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<QString>("rejects");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("message");
        const QString missing = QStringLiteral("Все поля должны быть заполнены!");
        QTest::newRow("paint without colour") << 702 << "10"
                                              << "0"
                                              << "8"
                                              << "" << missing;
        QTest::newRow("rejects above pieces") << 701 << "10"
                                              << "11"
                                              << "8"
                                              << ""
                                              << "Брак не может быть больше количества!";
    }
    void refusedRecords() {
        QFETCH(int, operation);
        QFETCH(QString, pieces);
        QFETCH(QString, rejects);
        QFETCH(QString, hours);
        QFETCH(QString, colour);
        QFETCH(QString, message);
        Shop t;
        t.addRecord(11, operation, pieces, rejects, hours, colour,
                    [] { QVERIFY(Form11->Button1->isEnabled()); });
        QCOMPARE(t.user.texts(), QStringList{message});
        QCOMPARE(t.records(), 0);
    }

    // Every field must be filled: worker, operation, pieces, rejects, hours.
    void missingFields() {
        Shop t;
        t.user.steps << [&](QDialog*) {
            Form11->Button1->click();
            t.pick(11, 701);
            Form11->Edit4->clear();
            Form11->Edit3->setText("5");
            Form11->Button1->click();
        };
        Form1->Button1->click();
        QCOMPARE(t.user.texts(),
                 (QStringList{"Все поля должны быть заполнены!", "Все поля должны быть заполнены!"}));
        QCOMPARE(t.records(), 0);
    }

    // A paint operation is saved with its colour; the colour field opens for it.
    void paintRecordKeepsItsColour() {
        Shop t;
        t.addRecord(12, 702, "10", "0", "4", "5005", [] { QVERIFY(!Form11->Edit5->isEnabled()); });
        QCOMPARE(t.records("o_id=702 and color=5005"), 1);
    }

    // Leaving an emptied pieces or hours box puts "0" back; digits only get in.
    void emptiedBoxesAndDigits() {
        Shop t;
        t.user.steps << [&](QDialog*) {
            Shop::type(Form11->Edit3, "");
            Shop::type(Form11->Edit6, "");
            QCOMPARE(Form11->Edit3->text(), QStringLiteral("0"));
            QCOMPARE(Form11->Edit6->text(), QStringLiteral("0"));
            Form11->Edit3->clear();
            Form11->Edit3->insert("1a2,3");
            QCOMPARE(Form11->Edit3->text(), QStringLiteral("123"));
        };
        Form1->Button1->click();
    }

    // Prices: written to 4 places, halfway to even; a day off in overtime is × 3.
    void prices_data() {
        QTest::addColumn<double>("listPrice");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("written");
        QTest::newRow("4 places") << 0.1234567 << false << 1 << "0.1235";
        QTest::newRow("day off, overtime") << 2.5 << true << 4 << "7.5000";
        QTest::newRow("halfway to even") << 0.12345 << false << 1 << "0.1234";
    }
    void prices() {
        QFETCH(double, listPrice);
        QFETCH(bool, dayOff);
        QFETCH(int, shift);
        QFETCH(QString, written);
        Shop t;
        t.db.exec(QStringLiteral("update accounts_dep.norm set price=%1 where o_id=701")
                      .arg(listPrice, 0, 'g', 17));
        Form1->CBox1->setChecked(dayOff);
        QRadioButton* shifts[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3,
                                  Form1->RadioButton4};
        shifts[shift - 1]->click();
        t.addRecord(11, 701, "10", "0", "8");
        QCOMPARE(t.db.scalar(QStringLiteral(
                                 "select cena::numeric(20,4)::text from accounts_dep.smena where smena=%1")
                                 .arg(shift))
                     .toString(),
                 written);
    }

    // Copy unchanged is a duplicate; a change onto another record's key is refused; a change
    // that keeps its own key is accepted.
    void duplicates() {
        Shop t;
        const int first = Fixtures::addShiftRecord(t.db, {11, 601, 701, kMonday, 1, 8});
        const int second = Fixtures::addShiftRecord(t.db, {12, 601, 701, kMonday, 1, 6});
        Shop::showMonday();
        const QString duplicate = QStringLiteral("Позиция с такими параметрами уже заведена!");
        QVERIFY(DataModule6->Smena1.locate("id", first));
        t.user.steps << [](QDialog*) { Form11->Button1->click(); };
        Form1->N21->trigger();
        QCOMPARE(t.user.texts(), QStringList{duplicate});
        QCOMPARE(t.records(), 2);

        t.user.clear();
        Shop::showMonday();
        QVERIFY(DataModule6->Smena1.locate("id", second));
        t.user.steps << [&](QDialog*) {
            QCOMPARE(Form11->windowTitle(), QStringLiteral("Изменение данных о позиции (11)"));
            QCOMPARE(Form11->Edit1->text(), QStringLiteral("Смирнов С.С."));
            t.pick(11, 701); // onto the first record's key
            Form11->Button1->click();
            QCOMPARE(t.user.texts(), QStringList{duplicate});
            t.pick(12, 701);
            Shop::type(Form11->Edit3, "20");
            Form11->Button1->click();
        };
        Form1->Button2->click();
        QCOMPARE(t.user.texts(), QStringList{duplicate});
        QCOMPARE(t.records(QStringLiteral("id=%1 and w_id=12 and kol_vo=20").arg(second)), 1);
        QCOMPARE(t.records(), 2);
    }

    // A change that moves a record to another worker and date recomputes both cells; a copy
    // adds its hours to the day.
    void hoursCellsAfterChangeAndCopy() {
        Shop t;
        const int id = Fixtures::addShiftRecord(t.db, {11, 601, 701, kMonday, 1, 8});
        t.db.exec(
            "insert into accounts_dep.h_tabel(w_id, smena, month, year, d11) values(11, 1, 3, 2024, 8)");
        Shop::showMonday();
        QVERIFY(DataModule6->Smena1.locate("id", id));
        t.user.steps << [&](QDialog*) {
            t.pick(12, 701);
            Form11->DTimeP->setDate(kTuesday);
            Form11->Button1->click();
        };
        Form1->Button2->click();
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), 0);
        QCOMPARE(Fixtures::hoursCell(t.db, 12, 1, kTuesday).toInt(), 8);

        // Copy it back onto Monday for Кузнецов with 3 hours.
        t.db.exec(QStringLiteral("update accounts_dep.smena set data='2024-03-11' where id=%1").arg(id));
        Shop::showMonday();
        QVERIFY(DataModule6->Smena1.locate("id", id));
        t.user.steps << [&](QDialog*) {
            t.pick(11, 701);
            Shop::type(Form11->Edit6, "3");
            Form11->Button1->click();
        };
        Form1->N21->trigger();
        QCOMPARE(t.records(), 2);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), 3);
    }

    // The record "Изменить" opened is the one changed, even when the journal has moved on.
    void changeKeepsItsRecord() {
        Shop t;
        const int first = Fixtures::addShiftRecord(t.db, {11, 601, 701, kMonday, 1, 8});
        const int second = Fixtures::addShiftRecord(t.db, {12, 601, 701, kMonday, 1, 6});
        Shop::showMonday();
        QVERIFY(DataModule6->Smena1.locate("id", first));
        t.user.steps << [&](QDialog*) {
            QVERIFY(DataModule6->Smena1.locate("id", second)); // the journal re-sorted meanwhile
            Shop::type(Form11->Edit3, "55");
            Form11->Button1->click();
        };
        Form1->Button2->click();
        QCOMPARE(t.records(QStringLiteral("id=%1 and kol_vo=55").arg(first)), 1);
        QCOMPARE(t.records(QStringLiteral("id=%1 and kol_vo=10").arg(second)), 1);
    }

    // Records made from other records are not changed here.
    void carrierRecordsAreNotChanged_data() {
        QTest::addColumn<int>("code");
        for (int code = 7779; code <= 7781; ++code)
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }
    void carrierRecordsAreNotChanged() {
        QFETCH(int, code);
        Shop t;
        Fixtures::ShiftRecord r{11, code == 7779 ? 601 : code, code, kMonday};
        r.color = code == 7779 ? 0 : code;
        Fixtures::addShiftRecord(t.db, r);
        Shop::showMonday();
        QCOMPARE(DataModule6->Smena1.recordCount(), 1);
        Form1->Button2->click();
        Form1->N21->trigger();
        QVERIFY(t.user.modals.isEmpty());
    }

    // Price 2.50, 100 pieces, 4 rejects, 8 hours: an assistant earns 21.00 an hour; one with 6
    // hours is worth 126.00 and is saved with price 126 and hours 6, his hours in the grid.
    void assistants() {
        Shop t;
        t.addRecord(11, 701, "100", "4", "8", {}, [&] {
            Form11->CheckBox1->click();
            QVERIFY(Form11->Button5->isEnabled());
            t.user.steps << [&](QDialog*) {
                QVERIFY(DataModule6->Workers.locate("id", 13));
                t.user.steps << [](QDialog*) {
                    QTest::keyClicks(Form132->Edit1, "6");
                    Form132->Button1->click();
                };
                Form5->Button2->click();
            };
            Form11->Button5->click();
            QCOMPARE(Form11->AssistantRate, 21.0);
            QCOMPARE(Form11->person.recordCount(), 1);
            QCOMPARE(Form11->person.value("f_count").toDouble(), 126.0);
            QVERIFY(Form11->Button5->isEnabled()); // ready for the next one
            Form11->Button6->click();
            QVERIFY(!Form11->isVisible());
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QCOMPARE(
            t.records("w_id=13 and o_id=7779 and i_id=601 and cena=126 and kol_vo=1 and brak=0 and time=6"),
            1);
        QCOMPARE(Fixtures::hoursCell(t.db, 13, 1, kMonday).toInt(), 6);
        QCOMPARE(t.count("select count(*) from accounts_dep.person_temp"), 0);
    }

    // Assistants not saved leave nothing behind; a save that fails half-way writes none of
    // them and keeps the list.
    void assistantsNotSaved_data() {
        QTest::addColumn<bool>("failing");
        QTest::newRow("closed without saving") << false;
        QTest::newRow("save refused half-way") << true;
    }
    void assistantsNotSaved() {
        QFETCH(bool, failing);
        Shop t;
        int scratchDuringSave = -1;
        t.addRecord(11, 701, "100", "4", "8", {}, [&] {
            Form11->CheckBox1->click();
            for (int worker : {12, 13}) {
                t.user.steps << [&, worker](QDialog*) {
                    QVERIFY(DataModule6->Workers.locate("id", worker));
                    t.user.steps << [](QDialog*) {
                        QTest::keyClicks(Form132->Edit1, "2");
                        Form132->Button1->click();
                    };
                    Form5->Button2->click();
                };
                Form11->Button5->click();
            }
            QCOMPARE(Form11->person.recordCount(), 2);
            if (failing) {
                // The second assistant's hours cannot be written: the grid of his month is locked away.
                t.db.exec("create function pg_temp_refuse() returns trigger language plpgsql as "
                          "$$ begin if new.w_id = 13 then raise exception 'табель закрыт'; end if; return "
                          "new; end $$");
                t.db.exec("create trigger refuse before insert on accounts_dep.h_tabel for each row execute "
                          "function pg_temp_refuse()");
                Form11->Button6->click();
                scratchDuringSave = t.count("select count(*) from accounts_dep.person_temp");
            }
        });
        QCOMPARE(t.records("o_id=7779"), 0);
        if (failing) {
            QCOMPARE(t.user.shown.last().kind, QStringLiteral("standardError"));
            QCOMPARE(scratchDuringSave, 2);
        }
        QCOMPARE(t.count("select count(*) from accounts_dep.person_temp"), 0); // dropped on closing
    }

    // Two workstations saving the same new record at once: one row and one duplicate message.
    // The other workstation holds the record's key while it inserts the same record.
    void twoWorkstationsSameRecord() {
        Shop t;
        {
            const OtherWorkstation other(
                t.db, {"select pg_advisory_xact_lock(hashtext('smena:11:701:601:2024-03-11:1:0'))",
                       "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time) "
                       "values(11, 601, 701, 2.5, 5, 0, '2024-03-11', 1, 0, 4)"});
            t.addRecord(11, 701, "100", "4", "8");
        }
        QCOMPARE(t.user.texts(), QStringList{"Позиция с такими параметрами уже заведена!"});
        QCOMPARE(t.records(), 1);
    }

    // Two workstations writing the first records of one worker's month: one grid row.
    void twoWorkstationsSameGridRow() {
        Shop t;
        {
            const OtherWorkstation other(
                t.db, {"select pg_advisory_xact_lock(hashtext('h_tabel:piece:11:1:3:2024'))",
                       "insert into accounts_dep.h_tabel(smena, w_id, month, year, d12) values(1, 11, 3, 2024, 5)"});
            t.addRecord(11, 701, "100", "4", "8");
        }
        QCOMPARE(t.count("select count(*) from accounts_dep.h_tabel where w_id=11"), 1);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), 8);
        QCOMPARE(t.db.scalar("select d12 from accounts_dep.h_tabel where w_id=11").toInt(), 5);
    }
};

QTEST_MAIN(TestRecordDialog)
#include "tst_record_dialog.moc"
