#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>

// The month a timesheet covers, chosen by month name and year: its bounds (the first day of the
// month up to, not including, the first day of the next; December runs to 1 January), its days,
// which of them fall on a weekend, and the years a timesheet can be asked for.
namespace TimesheetPeriod {

// "Январь" … "Декабрь"; entry k is month k + 1.
QStringList monthNames();
QString monthName(int month);

struct Bounds {
    QDate lower; // first day of the month
    QDate upper; // first day of the next month
};
Bounds bounds(int month, int year);
int daysIn(int month, int year);

// Saturdays and Sundays: their day titles and columns are red.
bool isWeekend(int day, int month, int year);
QColor dayTitleColour(int day, int month, int year);

// The years offered: from the first year with data (2007 when there is none) to next year, and
// always the year asked for. `yearsWithData` need not be sorted.
QList<int> yearList(const QList<int>& yearsWithData, int asked, int thisYear = QDate::currentDate().year());
// The years of the hours grid, read from the database.
QList<int> yearsInHoursGrid();

} // namespace TimesheetPeriod
