#pragma once

#include <QString>

// Rebuilding a month of the hours grid from the records, when the grid has drifted from them
// (records changed outside the program, or before the program kept the grid in step): the
// month's rows of one kind are deleted and made again, one row per key with each day's hours.
// Each rebuild is one transaction and holds the month against every hours-grid write of other
// workstations, so no record saved meanwhile can leave a second row; a failure changes nothing.
namespace MonthRebuild {

// Piece-work rows (every shift, overtime included) from the shift records.
void shifts(int month, int year);
// Auxiliary rows (auxiliary works and average piece rate, by night flag and group) from the
// auxiliary work records.
void auxiliary(int month, int year);

// The rows the rebuilds make, as selects over the records of the period :lower to :upper
// (TimesheetPeriod::bounds): the key columns, then d1 … d31 (a day without records empty).
// Piece-work rows are keyed by smena and w_id; auxiliary rows by i_type, w_id, i_night and
// id_nom.
QString expectedShiftRows();
QString expectedAuxiliaryRows();

// The lock every hours-grid write of a month shares and a rebuild of the month holds alone.
QString monthLockText(int month, int year);

} // namespace MonthRebuild
