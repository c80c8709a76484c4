/*
 * Builds each grid key's statements and keeps the grid cells in step with the records. A
 * piece-work key finds its h_tabel row by worker and shift, and an auxiliary key by worker, kind,
 * night flag and group. Both splice their fields into the statement text. afterSave takes the
 * month hold, then the row lock, then counts the rows, sums the day and updates or inserts.
 * afterDelete only takes the hold, sums and updates. Each query reuses the shared Control dataset,
 * closing it before and after, so every statement starts on a closed dataset.
 */
#include "journal/HoursGridUpkeep.h"

#include "db/Unit6.h"
#include "db/DbError.h"
#include "timesheets/MonthRebuild.h"

#include <limits>

namespace {

// Decimal text of an int, spliced into the piece-work statements.
QString num(int n) {
    return QString::number(n);
}

} // namespace

// The date goes in as dd.MM.yyyy text read back by to_date with the matching format, so 5 March
// 2024 becomes '05.03.2024'. Grouping yields no row at all when the day has no records, which
// dayTotal reads as 0.
QString PieceWorkKey::dayTotalSql(const QDate& date) const {
    return QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=") + num(m_worker) +
           QStringLiteral(" and smena=") + num(m_shift) + QStringLiteral(" and data=to_date('") +
           date.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral("', 'DD.MM.YYYY') group by w_id, smena, data");
}

QString PieceWorkKey::rowCountSql(int month, int year) const {
    return QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel where w_id=") + num(m_worker) +
           QStringLiteral(" and smena=") + num(m_shift) + QStringLiteral(" and month=") + num(month) +
           QStringLiteral(" and year=") + num(year);
}

// The day picks the column: day 7 with 8 hours writes "set d7=8" on the month's row of this worker
// and shift.
QString PieceWorkKey::updateCellSql(int day, int hours, int month, int year) const {
    return QStringLiteral("update accounts_dep.h_tabel set d") + num(day) + QLatin1Char('=') + num(hours) +
           QStringLiteral(" where w_id=") + num(m_worker) + QStringLiteral(" and smena=") + num(m_shift) +
           QStringLiteral(" and month=") + num(month) + QStringLiteral(" and year=") + num(year);
}

// Only the key columns and the one day column are given; every other day of the new row is left to
// the table.
QString PieceWorkKey::insertRowSql(int day, int hours, int month, int year) const {
    return QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d") + num(day) +
           QStringLiteral(") ") + QStringLiteral("values(") + num(m_shift) + QStringLiteral(", ") +
           num(m_worker) + QStringLiteral(", ") + num(month) + QStringLiteral(", ") + num(year) +
           QStringLiteral(", ") + num(hours) + QLatin1Char(')');
}

// The "piece" and "aux" parts keep the two kinds apart, so a piece key and an aux key built from
// the same numbers never share a lock.
QString PieceWorkKey::rowLockText(int month, int year) const {
    return QStringLiteral("h_tabel:piece:%1:%2:%3:%4").arg(m_worker).arg(m_shift).arg(month).arg(year);
}

// dynamic_cast gives null for an auxiliary key, so keys of different kinds never match; the month
// is not compared, since afterChange compares dates itself.
bool PieceWorkKey::sameRowAs(const HoursGridKey& other) const {
    const auto* o = dynamic_cast<const PieceWorkKey*>(&other);
    return o && o->m_worker == m_worker && o->m_shift == m_shift;
}

// Sums fatigue.cnt rather than a time column. No matching record gives no row, and so a total of
// 0.
QString AuxWorkKey::dayTotalSql(const QDate& date) const {
    return QStringLiteral(
               "select sum(f.cnt) as tim from accounts_dep.fatigue f where f.id_p =%1  and f.id_o=%2 and "
               "i_night=%3 and id_nom=%4 and f.d_date =to_date('%5', 'DD.MM.YYYY') group by f.id_p, "
               "f.d_date")
        .arg(m_worker)
        .arg(m_type)
        .arg(m_night)
        .arg(m_group)
        .arg(date.toString(QStringLiteral("dd.MM.yyyy")));
}

QString AuxWorkKey::rowCountSql(int month, int year) const {
    return QStringLiteral(
               "select count(w_id) as cnt from accounts_dep.h_tabel where w_id=%1 and i_type=%2 and "
               "month=%3 and year=%4 and id_nom=%5 and i_night=%6")
        .arg(m_worker)
        .arg(m_type)
        .arg(month)
        .arg(year)
        .arg(m_group)
        .arg(m_night);
}

QString AuxWorkKey::updateCellSql(int day, int hours, int month, int year) const {
    return QStringLiteral(
               "update accounts_dep.h_tabel set d%1=%2 where w_id=%3 and i_type=%4 and month=%5 and "
               "year=%6 and i_night=%7 and id_nom=%8")
        .arg(day)
        .arg(hours)
        .arg(m_worker)
        .arg(m_type)
        .arg(month)
        .arg(year)
        .arg(m_night)
        .arg(m_group);
}

// The placeholders follow the values list: i_type gets the kind, and d%1 gets the hours from the
// sixth value.
QString AuxWorkKey::insertRowSql(int day, int hours, int month, int year) const {
    return QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, month, year, d%1, i_night, id_nom) "
                          "values(%2, %3, %4, %5, %6, %7, %8)")
        .arg(day)
        .arg(m_type)
        .arg(m_worker)
        .arg(month)
        .arg(year)
        .arg(hours)
        .arg(m_night)
        .arg(m_group);
}

bool AuxWorkKey::sameRowAs(const HoursGridKey& other) const {
    const auto* o = dynamic_cast<const AuxWorkKey*>(&other);
    return o && o->m_worker == m_worker && o->m_type == m_type && o->m_night == m_night &&
           o->m_group == m_group;
}

QString AuxWorkKey::rowLockText(int month, int year) const {
    return QStringLiteral("h_tabel:aux:%1:%2:%3:%4:%5:%6")
        .arg(m_worker)
        .arg(m_type)
        .arg(m_night)
        .arg(m_group)
        .arg(month)
        .arg(year);
}

namespace HoursGridUpkeep {

// The sum is read as a 64-bit value so that an out-of-range total can be caught before it is
// narrowed; a total of 3,000,000,000 throws DbError carrying the statement text.
int dayTotal(const HoursGridKey& key, const QDate& date) {
    Dataset& control = DataModule6->Control;
    control.close();
    control.setSql(key.dayTotalSql(date));
    control.open();
    const qlonglong total = control.isEmpty() ? 0 : control.value(QStringLiteral("tim")).toLongLong();
    control.close();
    // A day's cell holds a whole number of hours; a sum it cannot hold is refused, and the save
    // around it is undone, instead of a wrong figure landing in the grid.
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min())
        throw DbError(QStringLiteral("Сумма часов за %1 (%2) не помещается в табель. Проверьте часы в записях.")
                          .arg(date.toString(QStringLiteral("dd.MM.yyyy")))
                          .arg(total),
                      key.dayTotalSql(date));
    return int(total);
}

// Every cell write of a month waits while that month is being rebuilt.
void holdMonth(const QDate& date) {
    // The lock is shared, so cell writes of one month do not wait on each other; only a holder of
    // the exclusive lock on the same hashed text makes them wait. Transaction-level locks end with
    // the caller's transaction. "is null" only turns the void result into a value readValue can
    // return.
    DataModule6->readValue(QStringLiteral("select pg_advisory_xact_lock_shared(hashtext(:key)) is null"),
                           {{QStringLiteral("key"), MonthRebuild::monthLockText(date.month(), date.year())}});
}

// The row lock comes before the count, so no other workstation can insert the row between this
// count and this insert.
void afterSave(const HoursGridKey& key, const QDate& date) {
    holdMonth(date);
    DataModule6->advisoryLock(key.rowLockText(date.month(), date.year()));
    Dataset& control = DataModule6->Control;
    control.close();
    control.setSql(key.rowCountSql(date.month(), date.year()));
    control.open();
    // A count query always returns one row, so no empty check is needed here.
    const int rows = control.value(QStringLiteral("cnt")).toInt();
    control.close();

    const int total = dayTotal(key, date);
    Command& cmd = DataModule6->H_Tabel_ins;
    // With no row this month, a new row is inserted that carries only this day's total.
    if (rows != 0)
        cmd.setSql(key.updateCellSql(date.day(), total, date.month(), date.year()));
    else
        cmd.setSql(key.insertRowSql(date.day(), total, date.month(), date.year()));
    cmd.execute();
}

// Takes no row lock and does no count: when the month has no row, the update matches nothing and
// no row is created for a deleted record.
void afterDelete(const HoursGridKey& key, const QDate& date) {
    holdMonth(date);
    const int total = dayTotal(key, date);
    Command& cmd = DataModule6->H_Tabel_ins;
    cmd.setSql(key.updateCellSql(date.day(), total, date.month(), date.year()));
    cmd.execute();
}

// The new cell goes first. An invalid old date (the record had no previous place) skips the old
// cell. So does the same row on the same date, already recomputed. Moving a record from shift 1 to
// shift 2 on one day recomputes both cells.
void afterChange(const HoursGridKey& oldKey, const QDate& oldDate, const HoursGridKey& newKey,
                 const QDate& newDate) {
    afterSave(newKey, newDate);
    if (!oldDate.isValid() || (oldKey.sameRowAs(newKey) && oldDate == newDate)) return;
    afterDelete(oldKey, oldDate);
}

} // namespace HoursGridUpkeep
