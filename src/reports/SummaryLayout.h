#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

// What the summary layouts share: lines of 5 mm, the title band, the page number at the foot
// of every page, column sums over a group's rows.
namespace SummaryLayout {

constexpr double kLine = 5;

// A text on line `line` of a band, left- or right-aligned.
ReportCell text(double left, double width, const QString& value, int line = 0, bool bold = false);
ReportCell number(double left, double width, const QString& value, int line = 0, bool bold = false);
// The title band with the title label.
ReportBand titleBand(const QString& title);
// The report header of a layout with column titles: the title, and the column titles (placed on
// their first line) under it.
ReportBand titleWithColumns(const QString& title, QVector<ReportCell> columnTitles);
// The heading of the pages after the first: the title again, plain, with the layout's column
// titles (placed on their first line) under it.
ReportBand continuation(const QString& title, QVector<ReportCell> columnTitles = {});
// The page number at the right of the page's foot.
ReportBand pageNumber(int page);
// The sum of a column over rows first..last.
double sum(const Dataset& ds, const QString& field, int first, int last);
// The product kind in words: 0 finished goods, anything else blanks.
QString productKind(const QVariant& naimen);

} // namespace SummaryLayout
