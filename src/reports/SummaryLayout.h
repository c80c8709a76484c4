#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

// What the four summary layouts share: A4 portrait, the title label at the top, one line per
// query row and the page number at the foot of every page.
namespace SummaryLayout {

struct Column {
    QString field;
    double width; // mm
    QString mask; // empty: general format
};

// The report over what `ds` holds now (no rows when it is closed).
BandedReport plain(const QString& title, const Dataset& ds, const QVector<Column>& columns);

} // namespace SummaryLayout
