#pragma once

class QComboBox;
class QWidget;

// The month and year lists every timesheet window chooses its month with: the months by name,
// the years from the hours grid (TimesheetPeriod::yearList), each year carried as its value.
namespace PeriodLists {

// "Январь" … "Декабрь" (ComboBox1) and the year list (DBLookupComboBox1), named for tests.
QComboBox* makeMonthList(QWidget* parent);
QComboBox* makeYearList(QWidget* parent);
// Fills the year list from the years with hours and chooses `asked`, without signalling a change.
void fillYears(QComboBox* years, int asked);
// The chosen month (1..12) and year (0 when none).
int month(const QComboBox* months);
int year(const QComboBox* years);

} // namespace PeriodLists
