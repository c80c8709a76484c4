/*
 * Builds the month and year combo boxes the timesheet windows share, and reads the chosen month
 * and year back from them.
 */
#include "timesheets/PeriodLists.h"

#include "timesheets/TimesheetPeriod.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace PeriodLists {

QComboBox* makeMonthList(QWidget* parent) {
    auto* months = new QComboBox(parent);
    months->setObjectName(QStringLiteral("ComboBox1"));
    months->setAccessibleName(QStringLiteral("Месяц"));
    months->addItems(TimesheetPeriod::monthNames());
    return months;
}

QComboBox* makeYearList(QWidget* parent) {
    auto* years = new QComboBox(parent);
    years->setObjectName(QStringLiteral("DBLookupComboBox1"));
    years->setAccessibleName(QStringLiteral("Год"));
    return years;
}

// asked is always among the years yearList() returns, so findData finds it. The blocker keeps
// clear() and the refill from signalling changes.
void fillYears(QComboBox* years, int asked) {
    const QSignalBlocker quiet(years);
    years->clear();
    for (int y : TimesheetPeriod::yearList(TimesheetPeriod::yearsInHoursGrid(), asked))
        years->addItem(QString::number(y), y);
    years->setCurrentIndex(years->findData(asked));
}

// With no selection the index is -1, which gives 0.
int month(const QComboBox* months) {
    return months->currentIndex() + 1;
}

int year(const QComboBox* years) {
    return years->currentData().toInt();
}

} // namespace PeriodLists
