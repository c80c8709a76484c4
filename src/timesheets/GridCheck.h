#pragma once

#include <QString>
#include <QVector>

// Finds the cells of a month's hours grid that differ from the records they are kept from:
// the piece-work rows from the shift records, the auxiliary rows from the auxiliary work
// records, computed as the month rebuilds compute them. An empty cell and 0 are the same
// hours; two grid rows of one key count together.
namespace GridCheck {

struct Difference {
    int worker = 0;
    QString key; // "смена 2", or "хоз. работы, ночь, группа 47" for an auxiliary row
    int day = 0;
    qlonglong grid = 0;    // what the grid holds
    qlonglong records = 0; // what the records add up to
};

// Every differing cell of the month, ordered by worker, key and day. Throws DbError.
QVector<Difference> month(int month, int year);

} // namespace GridCheck
