/*
 * Calendar helpers for a timesheet month, all computed with QDate, plus the one query that reads
 * which years the hours grid holds.
 */
#include "timesheets/TimesheetPeriod.h"

#include "db/Dataset.h"
#include "db/Unit6.h"

#include <algorithm>

namespace TimesheetPeriod {

QStringList monthNames() {
    return {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),   QStringLiteral("Апрель"),
            QStringLiteral("Май"),    QStringLiteral("Июнь"),    QStringLiteral("Июль"),   QStringLiteral("Август"),
            QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
}

QString monthName(int month) {
    // value() returns an empty string for a month outside 1..12 instead of failing.
    return monthNames().value(month - 1);
}

Bounds bounds(int month, int year) {
    const QDate lower(year, month, 1);
    // addMonths carries into the next year, so month 12 gives the first of January of year + 1.
    return {lower, lower.addMonths(1)};
}

int daysIn(int month, int year) {
    return QDate(year, month, 1).daysInMonth();
}

bool isWeekend(int day, int month, int year) {
    const int dow = QDate(year, month, day).dayOfWeek(); // 1 Monday … 7 Sunday
    return dow == 6 || dow == 7;
}

QColor dayTitleColour(int day, int month, int year) {
    return isWeekend(day, month, year) ? QColor(Qt::red) : QColor();
}

// Example: years with data 2012 and 2009, asked 2015 and this year 2013 give 2009 through 2015.
// Asking for a year before the data moves the start back instead.
QList<int> yearList(const QList<int>& yearsWithData, int asked, int thisYear) {
    int first = yearsWithData.isEmpty() ? 2007 : *std::min_element(yearsWithData.begin(), yearsWithData.end());
    int last = thisYear + 1;
    first = std::min(first, asked);
    last = std::max(last, asked);
    QList<int> years;
    for (int y = first; y <= last; ++y)
        years << y;
    return years;
}

QList<int> yearsInHoursGrid() {
    Dataset q_year(QLatin1String(TDataModule6::kConnectionName),
                   {QStringLiteral("select distinct ht.year from accounts_dep.h_tabel ht order by year")});
    q_year.open();
    QList<int> years;
    for (int row = 0; row < q_year.recordCount(); ++row)
        years << q_year.valueAt(row, QStringLiteral("year")).toInt();
    // Frees the dataset once its years are copied out, since only the list is returned.
    q_year.release();
    return years;
}

} // namespace TimesheetPeriod
