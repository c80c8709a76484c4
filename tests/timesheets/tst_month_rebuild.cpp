// The timesheet month and the month rebuilds of the hours grid: bounds and weekends, the year
// list, and rebuilds that give exactly the rows of the day-by-day rule, atomically.
#include "db/DbError.h"
#include "db/Unit6.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/TimesheetPeriod.h"

#include <QTest>

namespace {

// The rows of the month as text, one line per row, sorted: kind, key and the 31 cells.
QString monthRows(const TestDatabase& db, int month, int year) {
    // Each day's cell is wrapped in coalesce because in PostgreSQL a null joined with || makes the
    // whole line null, so an empty day shows as '-' and keeps its place among the 31.
    QStringList cells;
    for (int d = 1; d <= 31; ++d)
        cells << QStringLiteral("coalesce(d%1::text, '-')").arg(d);
    QStringList lines;
    // Sorting by the whole text lets two rebuilds compare equal whatever order they inserted rows
    // in; each line reads smena/i_type/i_night/id_nom/w_id: and then the cells d1 to d31.
    const QVariantList rows = db.column(
        QStringLiteral("select smena || '/' || i_type || '/' || coalesce(i_night::text, '-') || '/' || "
                       "coalesce(id_nom::text, '-') || '/' || w_id || ':' || %1 from accounts_dep.h_tabel "
                       "where month=%2 and year=%3 order by 1")
            .arg(cells.join(QStringLiteral(" || ',' || ")))
            .arg(month)
            .arg(year));
    for (const QVariant& row : rows)
        lines << row.toString();
    // A month without rows gives an empty string, and two empty months compare equal.
    return lines.join(QLatin1Char('\n'));
}

// The day-by-day rule the office used: for every day, count the key's rows, then update the
// day's cell or insert a row with it.
void literalRebuild(const TestDatabase& db, int month, int year, bool shifts) {
    // Only one kind is cleared (smena>0 for shifts, smena=0 for auxiliary work), so the other kind
    // and the other months keep their rows.
    db.exec(QStringLiteral("delete from accounts_dep.h_tabel where smena%1 and month=%2 and year=%3")
                .arg(shifts ? QStringLiteral(">0") : QStringLiteral("=0"))
                .arg(month)
                .arg(year));
    // The loop stops at the month's real length, for example 29 for February 2024, so records
    // dated past it are never read.
    const int days = TimesheetPeriod::daysIn(month, year);
    for (int day = 1; day <= days; ++day) {
        // The date is written unpadded as day.month.year, for example 5.2.2024 for 5 February.
        const QString date = QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year);
        // Shifts give smena, w_id and the day's summed time; auxiliary work gives id_p, id_o,
        // i_night, summed cnt and id_nom, and the v[] indexes below follow this order.
        const QString rows =
            shifts ? QStringLiteral(
                         "select smena || ',' || w_id || ',' || sum(time) from accounts_dep.smena where "
                         "data='%1' group by smena, w_id")
                         .arg(date)
                   : QStringLiteral(
                         "select id_p || ',' || id_o || ',' || i_night || ',' || sum(cnt) || ',' || id_nom "
                         "from accounts_dep.fatigue where d_date='%1' group by id_p, id_o, i_night, id_nom")
                         .arg(date);
        for (const QVariant& row : db.column(rows)) {
            const QStringList v = row.toString().split(',');
            if (shifts) {
                // The key matches one row per worker and shift in the month: v[1] is the worker
                // and v[0] the shift.
                const QString key = QStringLiteral("w_id=%1 and smena=%2 and month=%3 and year=%4")
                                        .arg(v[1], v[0])
                                        .arg(month)
                                        .arg(year);
                // Count-then-update-or-insert: the first day a key appears inserts its row holding
                // only that day's cell, and later days update their own cell; worker 11 on shift 1
                // on days 3 and 10 gets one row with d3 and d10.
                if (db.scalar("select count(w_id) from accounts_dep.h_tabel h_tabel where " + key).toInt() !=
                    0)
                    db.exec(QStringLiteral("update accounts_dep.h_tabel set d%1='%2' where %3")
                                .arg(day)
                                .arg(v[2], key));
                else
                    db.exec(QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d%1) "
                                           "values(%2, %3, %4, %5, %6)")
                                .arg(day)
                                .arg(v[0], v[1])
                                .arg(month)
                                .arg(year)
                                .arg(v[2]));
            } else {
                // Auxiliary records map id_p to w_id and id_o to i_type, so day and night work and
                // each group get rows of their own.
                const QString key =
                    QStringLiteral("w_id=%1 and i_type=%2 and i_night=%3 and month=%4 and year=%5 and "
                                   "id_nom=%6")
                        .arg(v[0], v[1], v[2])
                        .arg(month)
                        .arg(year)
                        .arg(v[4]);
                // This is the same update-or-insert rule, with the summed cnt as the cell.
                if (db.scalar("select count(w_id) from accounts_dep.h_tabel h_tabel where " + key).toInt() !=
                    0)
                    db.exec(QStringLiteral("update accounts_dep.h_tabel set d%1=%2 where %3")
                                .arg(day)
                                .arg(v[3], key));
                else
                    db.exec(QStringLiteral(
                                "insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d%1, "
                                "id_nom) values(%2, %3, %4, %5, %6, %7,%8)")
                                .arg(day)
                                .arg(v[1], v[0], v[2])
                                .arg(month)
                                .arg(year)
                                .arg(v[3], v[4]));
            }
        }
    }
}

// A small month: shifts 1, 2 and overtime, days off and nights, auxiliary work of both kinds in
// two groups, a record in the next month, and a grid that has drifted from the records.
struct Month : LoggedIn {
    Month() {
        for (int w = 11; w <= 13; ++w)
            Fixtures::addWorker(db, w, QStringLiteral("Рабочий %1").arg(w));
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 101, "Полки");
        Fixtures::addProductOperation(db, 601, "КР-1", 701, 501, "Сварка");
        // The 80 records spread over February 2024: g=1 gives worker 12, 8 February, shift 2, time
        // 2. Shifts run 1 to 4, so the overtime shift 4 is included.
        db.exec(
            "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time) "
            "select 11 + g % 3, 601, 701, 1.5, 10, 0, date '2024-02-01' + (g * 7) % 29, 1 + g % 4, 0, 1 + g "
            "% 11 "
            "from generate_series(1, 80) g");
        // This single March record must stay out of every February rebuild.
        db.exec(
            "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time) "
            "values(11, 601, 701, 1, 1, 0, '2024-03-01', 1, 0, 9)");
        // For g=7 this gives group 101, type 7778, worker 12, 7 February, cnt 2 and i_night 0,
        // since (7/3)%2 is 0.
        db.exec("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, cnt, price, "
                "i_holiday, "
                "i_night) select 100 + g % 2, 7777 + g % 2, 11 + g % 3, date '2024-02-01' + (g * 5) % 29, 2, "
                "2024, "
                "1 + g % 6, 150, g % 2, (g / 3) % 2 from generate_series(1, 40) g");
        // The month has drifted: a wrong cell, a row of a worker without records, a stray row.
        db.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d3) values(11, 1, 2, 2024, 99), "
                "(19, 1, 2, 2024, 98), (12, 0, 2, 2024, 97), (13, 2, 3, 2024, 5)");
        // This auxiliary row holds a value in d4 that no record supports, so a rebuild must
        // replace it.
        db.exec("insert into accounts_dep.h_tabel(w_id, smena, i_type, i_night, id_nom, month, year, d4) "
                "values(12, 0, 7777, 0, 100, 2, 2024, 96)");
    }
};

} // namespace

class TestMonthRebuild : public QObject {
    Q_OBJECT
private slots:
    // upper is the first day of the next month, so December's bound falls in the next year.
    void bounds_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("upper");
        QTest::addColumn<int>("days");
        QTest::newRow("February, not leap") << 2 << 2023 << QDate(2023, 3, 1) << 28;
        QTest::newRow("February, leap") << 2 << 2024 << QDate(2024, 3, 1) << 29;
        QTest::newRow("March") << 3 << 2024 << QDate(2024, 4, 1) << 31;
        QTest::newRow("December") << 12 << 2024 << QDate(2025, 1, 1) << 31;
    }
    void bounds() {
        QFETCH(int, month);
        QFETCH(int, year);
        const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month, year);
        QCOMPARE(b.lower, QDate(year, month, 1));
        QTEST(b.upper, "upper");
        QTEST(TimesheetPeriod::daysIn(month, year), "days");
    }

    void weekends() {
        // March 2024 began on a Friday: 2, 3, 9, 10 … are red.
        QStringList red;
        for (int d = 1; d <= 12; ++d)
            if (TimesheetPeriod::dayTitleColour(d, 3, 2024) == QColor(Qt::red)) red << QString::number(d);
        QCOMPARE(red, (QStringList{"2", "3", "9", "10"}));
        QVERIFY(!TimesheetPeriod::dayTitleColour(4, 3, 2024).isValid());
        QCOMPARE(TimesheetPeriod::monthName(3), QStringLiteral("Март"));
    }

    // With no data the list starts at 2007; otherwise it starts at the earlier of the first data
    // year and the asked year. It ends at the later of next year and the asked year.
    void yearList_data() {
        QTest::addColumn<QList<int>>("withData");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("no data") << QList<int>{} << 2026 << 2007 << 2027;
        QTest::newRow("data from 2019") << QList<int>{2021, 2019} << 2026 << 2019 << 2027;
        QTest::newRow("asked before the data") << QList<int>{2019} << 2015 << 2015 << 2027;
        QTest::newRow("asked after next year") << QList<int>{2019} << 2030 << 2019 << 2030;
    }
    void yearList() {
        QFETCH(QList<int>, withData);
        QFETCH(int, asked);
        // The current year is passed in as 2026, so the expected ends do not depend on the clock.
        const QList<int> years = TimesheetPeriod::yearList(withData, asked, 2026);
        QTEST(years.first(), "first");
        QTEST(years.last(), "last");
        QVERIFY(years.contains(asked));
        // The list has no gaps: 2019 to 2027 holds nine years.
        QCOMPARE(years.size(), years.last() - years.first() + 1);
    }

    // Both rebuilds give exactly the rows of the day-by-day rule, and leave other kinds and
    // other months alone.
    void sameRowsAsDayByDay() {
        Month t;
        // The March snapshot is taken first to show that February's rebuilds leave other months
        // alone.
        const QString before = monthRows(t.db, 3, 2024);
        literalRebuild(t.db, 2, 2024, true);
        literalRebuild(t.db, 2, 2024, false);
        const QString literal = monthRows(t.db, 2, 2024);

        // February is reset to the drifted state, so the real rebuilds start from what the
        // day-by-day rule started from.
        t.db.exec("delete from accounts_dep.h_tabel where month=2");
        t.db.exec(
            "insert into accounts_dep.h_tabel(w_id, smena, month, year, d3) values(11, 1, 2, 2024, 99), "
            "(19, 1, 2, 2024, 98), (12, 0, 2, 2024, 97)"); // a wrong cell, a row without records
        MonthRebuild::shifts(2, 2024);
        MonthRebuild::auxiliary(2, 2024);
        QCOMPARE(monthRows(t.db, 2, 2024), literal);
        QCOMPARE(monthRows(t.db, 3, 2024), before);
        // "4/0/-/-/" is a shift-4 row with i_type 0, no night and no group.
        QVERIFY(literal.contains("4/0/-/-/")); // overtime rows are rebuilt too
        // "0/7778/1/" is an auxiliary row at the average piece rate worked by night.
        QVERIFY(literal.contains("0/7778/1/"));
    }

    // A rebuild refused half-way leaves the month as it was.
    void refusedRebuildChangesNothing_data() {
        QTest::addColumn<bool>("shifts");
        QTest::newRow("shifts") << true;
        QTest::newRow("auxiliary") << false;
    }
    void refusedRebuildChangesNothing() {
        QFETCH(bool, shifts);
        Month t;
        const QString before = monthRows(t.db, 2, 2024);
        // The trigger raises on every insert into h_tabel, so the rebuild fails at its first
        // insert, after its delete has already run.
        t.db.exec("create function pg_temp_refuse() returns trigger language plpgsql as "
                  "$$ begin raise exception 'табель закрыт'; end $$");
        t.db.exec("create trigger refuse before insert on accounts_dep.h_tabel for each row execute function "
                  "pg_temp_refuse()");
        bool refused = false;
        // The trigger's own message has to arrive in the DbError text for refused to become true.
        try {
            shifts ? MonthRebuild::shifts(2, 2024) : MonthRebuild::auxiliary(2, 2024);
        } catch (const DbError& e) {
            refused = e.text().contains("табель закрыт");
        }
        QVERIFY(refused);
        // The month equals the snapshot only if the delete is undone with the failed inserts, that
        // is, if the rebuild is atomic.
        QCOMPARE(monthRows(t.db, 2, 2024), before);
    }
};

QTEST_MAIN(TestMonthRebuild)
#include "tst_month_rebuild.moc"
