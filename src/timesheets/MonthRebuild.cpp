/*
 * Rebuilds one kind of hours-grid row for a month, and supplies the selects those rows are made
 * from. expectedShiftRows() and expectedAuxiliaryRows() turn the period's records into one row per
 * key with d1 … d31. shifts() and auxiliary() wrap those selects in an insert, run after deleting
 * the month's rows of that kind. rebuild() does the delete and the insert inside one transaction,
 * after taking the month's advisory lock. GridCheck compares against the same selects, so its
 * check matches what a rebuild writes.
 */
#include "timesheets/MonthRebuild.h"

#include "db/Command.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "timesheets/TimesheetPeriod.h"

#include <QString>
#include <QStringList>

namespace MonthRebuild {
namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// "d1, d2, …, d31".
QString dayColumns() {
    QStringList cols;
    for (int d = 1; d <= 31; ++d)
        cols << QStringLiteral("d%1").arg(d);
    return cols.join(QStringLiteral(", "));
}

// Each day's sum of a value on that day, named d1 … d31.
QString namedDaySums(const QString& value, const QString& dateColumn) {
    QStringList sums;
    for (int d = 1; d <= 31; ++d)
        sums << QStringLiteral("sum(%1) filter (where extract(day from %2) = %3) as d%3").arg(value, dateColumn).arg(d);
    return sums.join(QStringLiteral(", "));
}

void rebuild(const QString& deleteSql, const QString& insertSql, int month, int year) {
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month, year);
    Transaction tx(conn());
    // No hours-grid write of the month from another workstation gets in between.
    DataModule6->readValue(QStringLiteral("select pg_advisory_xact_lock(hashtext(:key)) is null"),
                           {{QStringLiteral("key"), monthLockText(month, year)}});
    // The delete uses only :month and :year; the insert also uses :lower and :upper for its
    // select. The advisory lock belongs to the transaction and ends with it.
    Command del(conn(), {deleteSql});
    del.setParams({{QStringLiteral("month"), month}, {QStringLiteral("year"), year}});
    del.execute();
    Command ins(conn(), {insertSql});
    ins.setParams({{QStringLiteral("month"), month},
                   {QStringLiteral("year"), year},
                   {QStringLiteral("lower"), b.lower},
                   {QStringLiteral("upper"), b.upper}});
    ins.execute();
    tx.commit();
}

} // namespace

// For month 3 the text is h_tabel:month:3: followed by the year. hashtext() turns it into the lock
// number, so every writer of the month must build exactly this text.
QString monthLockText(int month, int year) {
    return QStringLiteral("h_tabel:month:%1:%2").arg(month).arg(year);
}

QString expectedShiftRows() {
    return QStringLiteral("select s.smena, s.w_id, %1 from accounts_dep.smena s where s.data>=:lower and "
                          "s.data<:upper group by s.smena, s.w_id")
        .arg(namedDaySums(QStringLiteral("s.time"), QStringLiteral("s.data")));
}

QString expectedAuxiliaryRows() {
    return QStringLiteral("select f.id_o as i_type, f.id_p as w_id, f.i_night, f.id_nom, %1 from accounts_dep.fatigue f "
                          "where f.d_date>=:lower and f.d_date<:upper group by f.id_p, f.id_o, f.i_night, f.id_nom")
        .arg(namedDaySums(QStringLiteral("f.cnt"), QStringLiteral("f.d_date")));
}

void shifts(int month, int year) {
    // Only rows with smena above 0 are deleted, so the auxiliary rows (smena 0) survive a
    // piece-work rebuild; auxiliary() deletes the other kind.
    rebuild(QStringLiteral("delete from accounts_dep.h_tabel where smena>0 and month=:month and year=:year"),
            QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, %1) select e.smena, e.w_id, "
                           ":month, :year, %1 from (%2) e")
                .arg(dayColumns(), expectedShiftRows()),
            month, year);
}

void auxiliary(int month, int year) {
    rebuild(QStringLiteral("delete from accounts_dep.h_tabel where smena=0 and month=:month and year=:year"),
            QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, %1, id_nom) select "
                           "e.i_type, e.w_id, e.i_night, :month, :year, %1, e.id_nom from (%2) e")
                .arg(dayColumns(), expectedAuxiliaryRows()),
            month, year);
}

} // namespace MonthRebuild
