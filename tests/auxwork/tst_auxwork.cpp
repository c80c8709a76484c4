// Auxiliary works and the average piece rate as the shop master uses them: the day's journal,
// the entry dialog with its hourly price, the hours grid of auxiliary rows, and the month's
// repricing of average-rate hours from the workers' piece-work earnings.
#include "auxwork/AverageRate.h"
#include "auxwork/Unit24.h"
#include "auxwork/Unit25.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit26.h"
#include "reference/Unit5.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QDate kMonday(2024, 3, 11);
const QDate kSaturday(2024, 3, 9);

// Two workers, two groups, two products; the journal stands on Monday 11 March 2024.
struct Aux : LoggedIn {
    Aux() {
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 101, "Полки");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addProduct(db, 602, "КР-2", 100);
        db.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values(701, 2, 0, 601)");
    }
    // The aux journal opened from the shift journal on `date`, with `step` done in it.
    void inJournal(const QDate& date, std::function<void()> step) {
        Form1->DateT->setDate(date);
        user.steps << [step](QDialog*) { step(); };
        Form1->Button5->click();
    }
    // In the open aux journal: a record through the entry dialog.
    void enter(int worker, int group, const QString& hours, bool night = false, int type = 7777,
               bool rewrite = false) {
        user.steps << [=, this](QDialog*) {
            if (worker) {
                user.steps << [worker](QDialog*) {
                    QVERIFY(DataModule6->Workers.locate("id", worker));
                    Form5->Button2->click();
                };
                Form24->Button3->click();
            }
            if (group) {
                user.steps << [group](QDialog*) {
                    QVERIFY(Form26->item.locate("id", group));
                    Form26->Button3->click();
                };
                Form24->Button4->click();
            }
            Form24->DBLookupComboBox1->setCurrentIndex(Form24->DBLookupComboBox1->findData(type));
            Form24->Edit3->setText(hours);
            if (!rewrite) Form24->CheckBox1->setChecked(night);
            Form24->Button1->click();
        };
        (rewrite ? Form25->Button2 : Form25->Button1)->click();
    }
    QVariant cell(int worker, int type, int night, int group, const QDate& d) const {
        return db.scalar(
            QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id=%2 and i_type=%3 and "
                           "i_night=%4 and id_nom=%5 and month=%6 and year=%7 and smena=0")
                .arg(d.day())
                .arg(worker)
                .arg(type)
                .arg(night)
                .arg(group)
                .arg(d.month())
                .arg(d.year()));
    }
};

} // namespace

class TestAuxWork : public QObject {
    Q_OBJECT
private slots:
    // The journal opens on the shift journal's date, "Выходной" following it.
    void dayOffFollowsTheDate() {
        Aux t;
        t.inJournal(kSaturday, [] {
            QCOMPARE(Form25->journalDate(), kSaturday);
            QVERIFY(Form25->CheckBox1->isChecked());
            QVERIFY(Form25->CheckBox1->styleSheet().contains("red"));
        });
        t.inJournal(kMonday, [] { QVERIFY(!Form25->CheckBox1->isChecked()); });
    }

    void refusedEntries_data() {
        QTest::addColumn<int>("worker");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("message");
        QTest::newRow("no worker, no hours") << 0 << "0"
                                             << "Все поля должны быть заполнены!";
        QTest::newRow("0 hours") << 11 << "0"
                                 << "Нужно завести количество!";
        QTest::newRow("empty hours") << 11 << ""
                                     << "Нужно завести количество!";
    }
    void refusedEntries() {
        QFETCH(int, worker);
        QFETCH(QString, hours);
        QFETCH(QString, message);
        Aux t;
        t.inJournal(kMonday, [&] { t.enter(worker, 100, hours); });
        QCOMPARE(t.user.texts(), QStringList{message});
        QCOMPARE(t.count("select count(*) from accounts_dep.fatigue"), 0);
    }

    // 7777 at the norm price 150 on a day off at night: 150 × 2 × 1.2 = 360 an hour.
    void hourlyPrice() {
        Aux t;
        t.inJournal(kSaturday, [&] {
            t.user.steps << [](QDialog*) {
                QCOMPARE(Form24->Edit4->text(), QStringLiteral("150.00"));
                Form24->Edit3->setText("2");
                Form24->CheckBox1->setChecked(true);
                QCOMPARE(Form24->Edit5->text(), QStringLiteral("720.00")); // what the hours will cost
                Form24->Edit3->clear();
            };
            Form25->Button1->click();
            t.enter(11, 100, "3", true);
            QCOMPARE(Form25->fatigue.recordCount(), 1);
            QCOMPARE(Form25->fatigue.value("s_holiday").toString(), QStringLiteral("+"));
        });
        QCOMPARE(
            t.count("select count(*) from accounts_dep.fatigue where id_o=7777 and price=360 and cnt=3 and "
                    "i_holiday=1 and i_night=1 and d_date='2024-03-09' and i_mnth=3 and i_year=2024 and "
                    "i_smena=1 and id_p=11 and id_nom=100"),
            1);
    }

    // The grid: the first record of a key inserts a row with that day only; a second record of
    // the key (day off or not) adds to the cell; deleting leaves the other group's cell alone and
    // writes 0 when nothing is left; a rewrite to another worker recomputes both workers' cells.
    void hoursGrid() {
        Aux t;
        t.inJournal(kMonday, [&] {
            t.enter(11, 100, "3");
            Form25->CheckBox1->setChecked(true);
            t.enter(11, 100, "2");
            Form25->CheckBox1->setChecked(false);
            t.enter(11, 101, "4");
        });
        QCOMPARE(t.cell(11, 7777, 0, 100, kMonday).toInt(), 5);
        QCOMPARE(t.cell(11, 7777, 0, 101, kMonday).toInt(), 4);
        QCOMPARE(t.count("select count(*) from accounts_dep.h_tabel"), 2);
        QVERIFY(t.db.scalar("select d12 from accounts_dep.h_tabel where id_nom=100").isNull());
        t.db.exec("update accounts_dep.h_tabel set d12=7 where id_nom=101");

        t.inJournal(kMonday, [&] {
            QVERIFY(Form25->fatigue.locate("id_nom", 101));
            t.user.answers = {true};
            Form25->Button3->click();
            // Rewrite Кузнецов's 3 hours as Смирнов's.
            QVERIFY(Form25->fatigue.locate("cnt", 3));
            t.enter(12, 0, "3", false, 7777, true);
        });
        QCOMPARE(t.cell(11, 7777, 0, 101, kMonday).toInt(), 0);
        QCOMPARE(t.cell(11, 7777, 0, 101, QDate(2024, 3, 12)).toInt(), 7);
        QCOMPARE(t.cell(11, 7777, 0, 100, kMonday).toInt(), 2);
        QCOMPARE(t.cell(12, 7777, 0, 100, kMonday).toInt(), 3);
    }

    // Earnings 12000 for 80 hours in March: 150.00 a day hour, 180.00 at night, 300.00 on a day
    // off, 360.00 both; a worker without shift records 0; auxiliary works keep their price.
    void averageRate() {
        Aux t;
        for (int day = 1; day <= 10; ++day) {
            Fixtures::ShiftRecord r{11, 601, 701, QDate(2024, 3, day), 1, 8, 100};
            r.price = 12;
            Fixtures::addShiftRecord(t.db, r);
        }
        // A February record must not count.
        Fixtures::addShiftRecord(t.db, {11, 601, 701, QDate(2024, 2, 29), 1, 8, 500});
        t.db.exec("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, cnt, price, "
                  "i_holiday, "
                  "i_night) values (100, 7778, 11, '2024-03-11', 3, 2024, 2, 200, 0, 0),"
                  "(100, 7778, 11, '2024-03-11', 3, 2024, 2, 200, 0, 1),"
                  "(100, 7778, 11, '2024-03-09', 3, 2024, 2, 200, 1, 0),"
                  "(100, 7778, 11, '2024-03-09', 3, 2024, 2, 200, 1, 1),"
                  "(100, 7778, 12, '2024-03-11', 3, 2024, 2, 200, 0, 0),"
                  "(100, 7777, 11, '2024-03-11', 3, 2024, 2, 150, 0, 0),"
                  "(100, 7778, 11, '2024-04-01', 4, 2024, 2, 200, 0, 0)");
        const QString prices =
            "select string_agg(price::numeric(10,2)::text, ' ' order by id) from accounts_dep.fatigue";
        t.inJournal(kMonday, [&] { Form25->Button4->click(); });
        QCOMPARE(t.db.scalar(prices).toString(),
                 QStringLiteral("150.00 180.00 300.00 360.00 0.00 150.00 200.00"));
        t.inJournal(kMonday, [&] { Form25->Button4->click(); });
        QCOMPARE(t.db.scalar(prices).toString(),
                 QStringLiteral("150.00 180.00 300.00 360.00 0.00 150.00 200.00"));
        QVERIFY(t.user.shown.isEmpty());
    }

    void monthPeriod_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("March") << 3 << QDate(2024, 3, 1) << QDate(2024, 4, 1);
        QTest::newRow("December") << 12 << QDate(2024, 12, 1) << QDate(2025, 1, 1);
    }
    void monthPeriod() {
        QFETCH(int, month);
        const AverageRate::Period p = AverageRate::monthPeriod(month, 2024);
        QTEST(p.from, "from");
        QTEST(p.to, "to");
    }

    // December's records are repriced from 1 December to 1 January.
    void averageRateInDecember() {
        Aux t;
        Fixtures::ShiftRecord r{11, 601, 701, QDate(2024, 12, 31), 1, 8, 100};
        r.price = 2;
        Fixtures::addShiftRecord(t.db, r); // 200 for 8 h: 25 an hour
        r.date = QDate(2025, 1, 1);
        r.price = 100;
        Fixtures::addShiftRecord(t.db, r); // next year's: not counted
        t.db.exec("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, cnt, price) "
                  "values (100, 7778, 11, '2024-12-02', 12, 2024, 1, 0)");
        t.inJournal(QDate(2024, 12, 2), [&] { Form25->Button4->click(); });
        QCOMPARE(t.db.scalar("select price::numeric(10,2)::text from accounts_dep.fatigue").toString(),
                 QStringLiteral("25.00"));
    }

    // The same prices as the statement the office ran before, on a plant with several
    // products, mixed prices, rejects, nights, days off and workers without records.
    void sameAsTheOldStatement() {
        Aux t;
        for (int p = 603; p < 610; ++p)
            Fixtures::addProduct(t.db, p, QStringLiteral("П-%1").arg(p), 101);
        t.db.exec(
            "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time) "
            "select 11 + g % 2, 601, 701, 0.37 + (g % 7) * 1.13, 10 + g * 3, g % 4, "
            "date '2024-03-01' + (g % 28), 1, 0, 1 + g % 9 from generate_series(1, 60) g");
        t.db.exec(
            "insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, cnt, price, "
            "i_holiday, "
            "i_night) select 100, 7778, 11 + g % 3, date '2024-03-01' + g, 3, 2024, 1 + g % 5, 0, g % 2, "
            "(g / 2) % 2 from generate_series(0, 19) g");
        const QString prices = "select string_agg(price::text, ' ' order by id) from accounts_dep.fatigue";
        t.db.exec(AverageRate::legacyStatement(3, 2024));
        const QString legacy = t.db.scalar(prices).toString();
        t.db.exec("update accounts_dep.fatigue set price=-1");
        AverageRate::recompute(3, 2024);
        QCOMPARE(t.db.scalar(prices).toString(), legacy);
        QVERIFY(legacy.contains("0.0000")); // the worker with no records
    }
};

QTEST_MAIN(TestAuxWork)
#include "tst_auxwork.moc"
