// Rebuilding a month of the hours grid on a plant of realistic size: the piece-work rows from
// the shift records and the auxiliary rows from the auxiliary records, as "Перестроить" does
// them now (a few statements in one transaction) against the day-by-day statements the office
// ran before, on a scratch copy of the plant (it rewrites the month).
//   bench_rebuild DATABASE HOST:PORT YEAR MONTH
#include "BenchSupport.h"
#include "db/Dataset.h"
#include "db/Unit6.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/TimesheetPeriod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs one statement on the shared connection and, if it fails, prints the error and the statement
// but still returns the query, so the caller carries on and its next() finds no rows.
QSqlQuery run(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(QLatin1String(TDataModule6::kConnectionName)));
    if (!q.exec(sql)) std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
    return q;
}

// The day-by-day rule: per day, per key, a count and then an update or an insert.
int dayByDay(int month, int year, bool shifts) {
    // Starts at 1 to count the delete below.
    int statements = 1;
    // Piece-work grid rows have smena > 0 and auxiliary rows smena = 0, so only the month's rows
    // of the kind being rebuilt are deleted and the day loop fills them again from empty.
    run(QStringLiteral("delete from accounts_dep.h_tabel where smena%1 and month=%2 and year=%3")
            .arg(shifts ? ">0" : "=0")
            .arg(month)
            .arg(year));
    // One pass for each day of the month, as TimesheetPeriod::daysIn counts them.
    for (int day = 1; day <= TimesheetPeriod::daysIn(month, year); ++day) {
        // Written unpadded, so day 5 of June 2024 becomes 5.6.2024 and is compared as text inside
        // the statement.
        const QString date = QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year);
        // The column positions read below follow these select lists: for shifts 0 is smena, 1 w_id
        // and 2 tim; for auxiliary rows 0 is id_p, 1 id_o, 2 i_night, 3 tim and 4 id_nom.
        QSqlQuery rows =
            run(shifts ? QStringLiteral("select smena, w_id, sum(time) as tim from accounts_dep.smena "
                                        "where data='%1' group by smena,w_id")
                             .arg(date)
                       : QStringLiteral("select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom "
                                        "from accounts_dep.fatigue f where f.d_date ='%1' group by "
                                        "f.id_p, f.id_o, f.i_night, f.id_nom order by id_p")
                             .arg(date));
        // Counts the day's select.
        ++statements;
        while (rows.next()) {
            QString key;
            QString insert;
            if (shifts) {
                // The month's grid row for one worker and shift.
                key = QStringLiteral("w_id=%1 and smena=%2 and month=%3 and year=%4")
                          .arg(rows.value(1).toInt())
                          .arg(rows.value(0).toInt())
                          .arg(month)
                          .arg(year);
                insert = QStringLiteral(
                             "insert into accounts_dep.h_tabel(smena, w_id, month, year, d%1) values(%2, "
                             "%3, %4, %5, %6)")
                             .arg(day)
                             .arg(rows.value(0).toInt())
                             .arg(rows.value(1).toInt())
                             .arg(month)
                             .arg(year)
                             .arg(rows.value(2).toLongLong());
            } else {
                // The auxiliary row's worker comes from id_p and its i_type from id_o.
                key = QStringLiteral(
                          "w_id=%1 and i_type=%2 and i_night=%3 and month=%4 and year=%5 and id_nom=%6")
                          .arg(rows.value(0).toInt())
                          .arg(rows.value(1).toInt())
                          .arg(rows.value(2).toInt())
                          .arg(month)
                          .arg(year)
                          .arg(rows.value(4).toLongLong());
                insert = QStringLiteral(
                             "insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d%1, "
                             "id_nom) values(%2, %3, %4, %5, %6, %7,%8)")
                             .arg(day)
                             .arg(rows.value(1).toInt())
                             .arg(rows.value(0).toInt())
                             .arg(rows.value(2).toInt())
                             .arg(month)
                             .arg(year)
                             .arg(rows.value(3).toLongLong())
                             .arg(rows.value(4).toLongLong());
            }
            // A key's first day inserts the row with only that day's column filled, and each later
            // day updates its own column. For example, worker 12 on shift 1 inserts a row with d1
            // on day 1, and on day 2 the count is 1, so only d2 is set.
            QSqlQuery count = run("select count(w_id) from accounts_dep.h_tabel h_tabel where " + key);
            count.next();
            if (count.value(0).toInt() != 0)
                run(QStringLiteral("update accounts_dep.h_tabel set d%1='%2' where %3")
                        .arg(day)
                        .arg(rows.value(shifts ? 2 : 3).toLongLong())
                        .arg(key));
            else
                run(insert);
            // Each row costs two statements: the count, and then the update or the insert.
            statements += 2;
        }
    }
    return statements;
}

// Wall time of a single call in ms, unlike BenchSupport's timed, which returns the median of
// several runs. The different argument count chooses between the two.
double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_rebuild DATABASE HOST:PORT YEAR MONTH\n");
        return 2;
    }
    const QString server = QString::fromLocal8Bit(argv[2]);
    // run() looks the connection up by TDataModule6::kConnectionName, so this module must stay
    // alive until the end.
    TDataModule6 dm;
    ConnectionParams p;
    // A HOST:PORT with no colon leaves an empty section, and toInt turns that into port 0.
    p.host = server.section(':', 0, 0);
    p.port = server.section(':', 1, 1).toInt();
    p.database = QString::fromLocal8Bit(argv[1]);
    p.user = QStringLiteral("sys");
    p.password = QStringLiteral("wextlum");
    dm.connectTo(p);
    const int year = QString::fromLocal8Bit(argv[3]).toInt();
    const int month = QString::fromLocal8Bit(argv[4]).toInt();
    QTextStream out(stdout);
    // Piece-work rows first, then auxiliary rows. In each pass ours runs five times and the
    // day-by-day rule runs once after them, so the month is left as the day-by-day rule writes it.
    for (bool shifts : {true, false}) {
        std::vector<double> ours;
        for (int i = 0; i < 5; ++i)
            ours.push_back(timed(
                [&] { shifts ? MonthRebuild::shifts(month, year) : MonthRebuild::auxiliary(month, year); }));
        int statements = 0;
        const double old = timed([&] { statements = dayByDay(month, year, shifts); });
        // The ratio is the old time over our median, so 4200 ms against 35 ms prints 120.0.
        out << (shifts ? "piece-work rows" : "auxiliary rows")
            << QStringLiteral(" of %1.%2: ours median %3 ms, "
                              "day by day %4 ms (%5 statements), "
                              "ratio %6 (target: under 500 ms)\n")
                   .arg(month)
                   .arg(year)
                   .arg(median(ours), 0, 'f', 1)
                   .arg(old, 0, 'f', 1)
                   .arg(statements)
                   .arg(old / median(ours), 0, 'f', 1);
        // Flushed so the piece-work line shows before the auxiliary pass starts.
        out.flush();
    }
    return 0;
}
