#pragma once

#include <QDate>
#include <QString>

// Keeps a worker's monthly hours grid (one cell per day) in step with the records of that
// day: after a record is saved or deleted, the day's hours are summed again and written
// into the cell. Each kind of grid row (piece work by shift, auxiliary work by kind, night
// flag and nomenclature group) supplies its own statements through a key.
class HoursGridKey {
public:
    virtual ~HoursGridKey() = default;
    // Reads the day's total hours as column "tim" (no row when nothing is left that day).
    virtual QString dayTotalSql(const QDate& date) const = 0;
    // Counts the month's grid rows of this key as column "cnt".
    virtual QString rowCountSql(int month, int year) const = 0;
    virtual QString updateCellSql(int day, int hours, int month, int year) const = 0;
    virtual QString insertRowSql(int day, int hours, int month, int year) const = 0;
    // Whether two keys name the same grid row (used to tell a moved record's old cell apart).
    virtual bool sameRowAs(const HoursGridKey& other) const = 0;
    // The grid row's key as text ("piece:11:1:3:2024"): two workstations about to count and
    // insert the same row wait for each other on it.
    virtual QString rowLockText(int month, int year) const = 0;
};

// A piece-work row: one worker's hours in one shift (1..3, or 4 for overtime).
class PieceWorkKey : public HoursGridKey {
public:
    PieceWorkKey(int workerId, int shift) : m_worker(workerId), m_shift(shift) {}
    QString dayTotalSql(const QDate& date) const override;
    QString rowCountSql(int month, int year) const override;
    QString updateCellSql(int day, int hours, int month, int year) const override;
    QString insertRowSql(int day, int hours, int month, int year) const override;
    bool sameRowAs(const HoursGridKey& other) const override;
    QString rowLockText(int month, int year) const override;

    int workerId() const { return m_worker; }
    int shift() const { return m_shift; }

private:
    int m_worker;
    int m_shift;
};

// An auxiliary row: one worker's hours of one kind (7777 auxiliary works, 7778 average piece
// rate), by day or by night, booked to one nomenclature group. Its rows never name a shift.
class AuxWorkKey : public HoursGridKey {
public:
    AuxWorkKey(int workerId, int type, int night, qint64 groupId)
        : m_worker(workerId), m_type(type), m_night(night), m_group(groupId) {}
    QString dayTotalSql(const QDate& date) const override;
    QString rowCountSql(int month, int year) const override;
    QString updateCellSql(int day, int hours, int month, int year) const override;
    QString insertRowSql(int day, int hours, int month, int year) const override;
    bool sameRowAs(const HoursGridKey& other) const override;
    QString rowLockText(int month, int year) const override;

private:
    int m_worker;
    int m_type;
    int m_night;
    qint64 m_group;
};

namespace HoursGridUpkeep {

// The day's total hours of the key (0 when no record is left).
int dayTotal(const HoursGridKey& key, const QDate& date);

// After a record was saved: the cell gets the day's total; the month's row is inserted
// when the worker has none yet. The count and the insert hold a lock on the row's key until
// the caller's transaction ends, so two workstations never insert one row twice: call it
// inside the transaction that wrote the record.
void afterSave(const HoursGridKey& key, const QDate& date);

// After a record was deleted: the cell gets what is left of the day (0 when nothing);
// the row and its other days stay.
void afterDelete(const HoursGridKey& key, const QDate& date);

// After a record was changed and may have moved to another worker, shift or date: the new
// cell is brought up to date as after a save, and the cell it left as after a delete.
void afterChange(const HoursGridKey& oldKey, const QDate& oldDate, const HoursGridKey& newKey,
                 const QDate& newDate);

} // namespace HoursGridUpkeep
