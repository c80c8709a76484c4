/*
 * Compares a month of the hours grid with what the month rebuilds would make from the records, and
 * returns the cells that differ. differences() builds one SQL text per row kind. In it, the
 * rebuild's select is e and the grid's rows of that kind, summed by key, are g; the two are fully
 * joined on the keys and unfolded into one line per day. collect() runs that text with the month's
 * parameters and turns each line into a Difference, leaving the key text to a formatter. month()
 * runs the piece-work kind first and the auxiliary kind second into one list, so all shift
 * differences come before all auxiliary ones.
 */
#include "timesheets/GridCheck.h"

#include "db/Dataset.h"
#include "db/Unit6.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/TimesheetPeriod.h"

#include <QDateTime>
#include <QStringList>

namespace GridCheck {
namespace {

// The grid's rows of the month summed by key, and the rows the records make, joined by key;
// one line per day whose hours differ.
QString differences(const QString& expected, const QString& gridKind, const QStringList& keys) {
    // For each day N this builds a values tuple (N, e.dN, g.dN) and sums the grid's column as dN.
    // Two grid rows of one key therefore add up: grid cells of 4 and 4 against records of 8 report
    // nothing.
    QStringList days, sums, join;
    for (int d = 1; d <= 31; ++d) {
        days << QStringLiteral("(%1, e.d%1, g.d%1)").arg(d);
        sums << QStringLiteral("sum(d%1) as d%1").arg(d);
    }
    // Nulls become -1 before comparing, so a key that is null on both sides, such as an auxiliary
    // row without id_nom, still pairs up instead of leaving two unmatched rows.
    for (const QString& k : keys)
        join << QStringLiteral("coalesce(e.%1, -1) = coalesce(g.%1, -1)").arg(k); // keys are never negative
    QStringList keyOut;
    for (const QString& k : keys)
        keyOut << QStringLiteral("coalesce(e.%1, g.%1) as %1").arg(k);
    // The full join keeps keys found on only one side, and their missing days read as 0 through
    // coalesce. A grid cell of 3 with no records reports grid 3, records 0; an empty cell against
    // 0 reports nothing.
    return QStringLiteral(
               "select %1, v.day, coalesce(v.grid, 0) as grid, coalesce(v.records, 0) as records "
               "from (%2) e full join (select %3, %4 from accounts_dep.h_tabel where %5 and month=:month and "
               "year=:year group by %3) g on %6 cross join lateral (values %7) v(day, records, grid) "
               "where coalesce(v.grid, 0) <> coalesce(v.records, 0) order by w_id, %3, v.day")
        .arg(keyOut.join(QStringLiteral(", ")), expected, keys.join(QStringLiteral(", ")),
             sums.join(QStringLiteral(", ")), gridKind, join.join(QStringLiteral(" and ")),
             days.join(QStringLiteral(", ")));
}

// The SQL needs :month and :year for the grid rows and :lower and :upper for the records. Each
// result line appends one Difference, in the query's order, after what earlier calls appended.
void collect(QVector<Difference>& out, const QString& sql, int month, int year,
             const std::function<QString(const Dataset&, int)>& keyText) {
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month, year);
    Dataset ds(QLatin1String(TDataModule6::kConnectionName), {sql});
    ds.setParam(QStringLiteral("month"), month);
    ds.setParam(QStringLiteral("year"), year);
    ds.setParam(QStringLiteral("lower"), b.lower);
    ds.setParam(QStringLiteral("upper"), b.upper);
    ds.open();
    for (int row = 0; row < ds.recordCount(); ++row)
        out.push_back({ds.valueAt(row, QStringLiteral("w_id")).toInt(), keyText(ds, row),
                       ds.valueAt(row, QStringLiteral("day")).toInt(),
                       ds.valueAt(row, QStringLiteral("grid")).toLongLong(),
                       ds.valueAt(row, QStringLiteral("records")).toLongLong()});
    ds.close();
}

} // namespace

QVector<Difference> month(int month, int year) {
    QVector<Difference> out;
    collect(out,
            differences(MonthRebuild::expectedShiftRows(), QStringLiteral("smena>0"),
                        {QStringLiteral("smena"), QStringLiteral("w_id")}),
            month, year, [](const Dataset& ds, int row) {
                return QStringLiteral("смена %1").arg(ds.valueAt(row, QStringLiteral("smena")).toInt());
            });
    collect(out,
            differences(MonthRebuild::expectedAuxiliaryRows(), QStringLiteral("smena=0"),
                        {QStringLiteral("i_type"), QStringLiteral("w_id"), QStringLiteral("i_night"),
                         QStringLiteral("id_nom")}),
            month, year, [](const Dataset& ds, int row) {
                // An i_type of 7778 gets the first label and every other type the second; a null
                // id_nom prints as "-".
                const int type = ds.valueAt(row, QStringLiteral("i_type")).toInt();
                const QVariant group = ds.valueAt(row, QStringLiteral("id_nom"));
                return QStringLiteral("%1, %2, группа %3")
                    .arg(type == 7778 ? QStringLiteral("ср. сдельная") : QStringLiteral("хоз. работы"),
                         ds.valueAt(row, QStringLiteral("i_night")).toInt() == 1 ? QStringLiteral("ночь")
                                                                                 : QStringLiteral("день"),
                         group.isNull() ? QStringLiteral("-") : group.toString());
            });
    return out;
}

} // namespace GridCheck
