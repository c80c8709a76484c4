#pragma once

#include <QDate>
#include <QString>

// The average piece rate: for one month, every "среднесдельная" record (7778) of a worker is
// priced at his piece-work earnings per hour in that month, times 1.2 for night work and 2 on
// a day off (2.4 both); 0 when he has no piece-work hours. Auxiliary works (7777) keep theirs.
namespace AverageRate {

// The month as a half-open period: its first day and the first day of the next month
// (December runs to 1 January of the next year).
struct Period {
    QDate from;
    QDate to;
};
Period monthPeriod(int month, int year);

// Reprices the month's average-rate records in one statement; returns how many there were.
int recompute(int month, int year);

// The statement the office ran before: it names the product table without joining it, which
// repeats every shift record once per product (and prices everyone 0 while the product table
// is empty). Kept only to compare prices and timing against.
QString legacyStatement(int month, int year);

} // namespace AverageRate
