// The average-rate calculation for one month on a plant of realistic size: the time the clerk
// waits after "Расчитать ср.сд.", against the statement the office used to run (it repeats every
// shift record once per product), and whether both price the month's records alike. Reprices
// the month's average-rate records of the database it is given, so scripts/bench runs it on a
// scratch copy of the plant.
//   bench_average_rate DATABASE HOST:PORT
#include "BenchSupport.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "auxwork/AverageRate.h"
#include "db/Command.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// A month in the middle of the plant's five years.
constexpr int kMonth = 6;
constexpr int kYear = 2024;
constexpr int kRuns = 7;
// The old statement is stopped after this long, so a slow server does not hang the benchmark.
constexpr int kOldStatementLimitSeconds = 120;

QString connectionName() {
    return QLatin1String(TDataModule6::kConnectionName);
}

QVariantMap monthParams() {
    return {{QStringLiteral("mnth"), kMonth}, {QStringLiteral("yea"), kYear}};
}

// Puts the month's average-rate records back to their prices as entered (the kind's norm price
// with the day-off and night factors), so every run finds the month not yet calculated.
void pricesAsEntered() {
    Command reset(
        connectionName(),
        {QStringLiteral("update accounts_dep.fatigue f set price = n.price::numeric"),
         QStringLiteral("  * (case when f.i_holiday = 0 then 1 else 2 end)"),
         QStringLiteral("  * (case when f.i_night = 0 then 1 else 1.2 end)"),
         QStringLiteral("from accounts_dep.norm n"),
         QStringLiteral("where n.o_id = 7778 and f.id_o = 7778 and f.i_mnth = :mnth and f.i_year = :yea")});
    reset.setParams(monthParams());
    reset.execute();
}

// The month's average-rate prices by record, as the database writes them.
QMap<qint64, QString> monthPrices() {
    Dataset prices(connectionName(),
                   {QStringLiteral("select id, price::text as price from accounts_dep.fatigue"),
                    QStringLiteral("where id_o = 7778 and i_mnth = :mnth and i_year = :yea")});
    prices.setParam(QStringLiteral("mnth"), kMonth);
    prices.setParam(QStringLiteral("yea"), kYear);
    prices.open();
    QMap<qint64, QString> byId;
    for (prices.first(); !prices.eof(); prices.next())
        byId.insert(prices.value(QStringLiteral("id")).toLongLong(),
                    prices.value(QStringLiteral("price")).toString());
    prices.release();
    return byId;
}

int monthRecords() {
    Command count(connectionName(), {QStringLiteral("select count(*) from accounts_dep.fatigue "
                                                    "where i_mnth = :mnth and i_year = :yea")});
    count.setParams(monthParams());
    return count.executeScalar().toInt();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_average_rate DATABASE HOST:PORT\n");
        return 2;
    }
    UnattendedUser user;
    Messages::setSink(&user);
    TForm1 journal({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    if (Termination::requested() || !Form23) return 1;
    Form23->Edit1->setText(QStringLiteral("53172640"));
    Form23->Button1->click();

    QTextStream out(stdout);
    try {
        pricesAsEntered();
        const QMap<qint64, QString> entered = monthPrices();

        // Ours, as the clerk runs it: one statement in a transaction, committed.
        std::vector<double> ms;
        int repriced = 0;
        for (int run = 0; run < kRuns; ++run) {
            pricesAsEntered();
            QElapsedTimer t;
            t.start();
            repriced = AverageRate::recompute(kMonth, kYear);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        const QMap<qint64, QString> ours = monthPrices();

        // The old statement once, from the same prices as entered, rolled back after its prices
        // are read; a run past the limit is cancelled by the server.
        pricesAsEntered();
        std::optional<double> oldMs;
        QMap<qint64, QString> old;
        QElapsedTimer t;
        {
            Transaction tx(connectionName());
            Command(connectionName(),
                    {QStringLiteral("set local statement_timeout = '%1s'").arg(kOldStatementLimitSeconds)})
                .execute();
            Command oldStatement(connectionName(), {AverageRate::legacyStatement(kMonth, kYear)});
            t.start();
            try {
                oldStatement.execute();
                oldMs = t.nsecsElapsed() / 1e6;
                old = monthPrices();
            } catch (const DbError&) {
                if (t.elapsed() < kOldStatementLimitSeconds * 1000 - 1000) throw;
            }
        } // rolled back

        const double oursMs = median(ms);
        out << QStringLiteral("average-rate calculation for %1.%2: %3 average-rate records repriced "
                              "(%4 auxiliary work records in the month)\n")
                   .arg(kMonth, 2, 10, QLatin1Char('0'))
                   .arg(kYear)
                   .arg(repriced)
                   .arg(monthRecords());
        out << QStringLiteral("  ours: median %1 ms over %2 runs (target: under 200 ms)\n")
                   .arg(oursMs, 0, 'f', 1)
                   .arg(kRuns);
        if (oldMs) {
            out << QStringLiteral("  old statement: %1 ms\n").arg(*oldMs, 0, 'f', 0);
            out << QStringLiteral("  ratio (old / ours): %1\n").arg(*oldMs / oursMs, 0, 'f', 0);
            int differ = 0;
            qint64 firstDiffer = 0;
            for (auto it = ours.cbegin(); it != ours.cend(); ++it)
                if (old.value(it.key()) != it.value() && differ++ == 0) firstDiffer = it.key();
            differ += int(
                std::count_if(old.keyBegin(), old.keyEnd(), [&](qint64 id) { return !ours.contains(id); }));
            int moved = 0;
            for (auto it = ours.cbegin(); it != ours.cend(); ++it)
                moved += entered.value(it.key()) != it.value();
            if (differ == 0)
                out << QStringLiteral(
                           "  prices: equal (%1 records, %2 of them changed from their prices as entered)\n")
                           .arg(ours.size())
                           .arg(moved);
            else
                out << QStringLiteral(
                           "  prices: NOT equal in %1 of %2 records (record %3: ours %4, old %5)\n")
                           .arg(differ)
                           .arg(ours.size())
                           .arg(firstDiffer)
                           .arg(ours.value(firstDiffer), old.value(firstDiffer));
        } else {
            out << QStringLiteral("  old statement: more than %1 ms (stopped after %2 s)\n")
                       .arg(kOldStatementLimitSeconds * 1000)
                       .arg(kOldStatementLimitSeconds);
            out << QStringLiteral("  ratio (old / ours): more than %1\n")
                       .arg(kOldStatementLimitSeconds * 1000 / oursMs, 0, 'f', 0);
            out << QStringLiteral("  prices: not compared (the old statement did not finish)\n");
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.text()), qPrintable(e.statement()));
        delete Form23;
        return 1;
    }
    delete Form23;
    return 0;
}
