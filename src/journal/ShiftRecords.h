#pragma once

#include <QDate>
#include <QDateTime>

// One shift record as the program writes it: who, which operation on which product, at what
// price per piece, how many pieces and rejects, when, in which shift and colour, for how long.
struct ShiftRecordValues {
    int workerId = 0;
    int productId = 0;
    int operationId = 0;
    double price = 0; // per piece; written rounded to 4 places, halfway to even
    int quantity = 0;
    int rejects = 0;
    QDate date;
    int shift = 1; // 1..3, 4 overtime
    int colour = 0;
    double hours = 0; // the column holds whole hours
    // When it was entered: a day (the record dialog writes today's date), or, when invalid,
    // the database's current time (assistant and distribution records).
    QDateTime entered;
};

// Writing shift records, the same way from the record dialog, the assistant panel and the
// crew/painting distribution. Every function runs inside the caller's transaction.
namespace ShiftRecords {

// Two workstations saving a record with the same key (worker, operation, product, date,
// shift, colour) wait for each other here until the transaction ends, so the duplicate
// check and the write of one cannot interleave with the other's.
void lockKey(const ShiftRecordValues& r);

// Whether another record has this record's key ("Позиция с такими параметрами уже заведена!"
// is shown when one has); `exceptId` leaves a changed record out.
bool isDuplicate(const ShiftRecordValues& r, int exceptId = 0);

// Inserts the record (status "no") and returns its key.
int insert(const ShiftRecordValues& r);

// Rewrites record `id` with the values (its status stays).
void update(int id, const ShiftRecordValues& r);

// The key, shift and date a stored record has now (to recompute the cell a changed record left).
struct Place {
    int workerId = 0;
    int shift = 0;
    QDate date;
};
Place placeOf(int id);

} // namespace ShiftRecords
