/*
 * Builders of bands for the summary reports: cells placed on numbered lines kLine apart, and title
 * and continuation headings 190 mm wide, the A4 portrait width inside 10 mm margins. It also
 * provides a right-aligned page-number footer, an inclusive column sum over dataset rows and a
 * product-kind label.
 */
#include "reports/SummaryLayout.h"

namespace SummaryLayout {

ReportCell text(double left, double width, const QString& value, int line, bool bold) {
    ReportCell c{left, width, value, Qt::AlignLeft | Qt::AlignVCenter, bold};
    // Line n starts n × kLine below the band's top and is exactly one line tall.
    c.top = line * kLine;
    c.height = kLine;
    return c;
}

ReportCell number(double left, double width, const QString& value, int line, bool bold) {
    ReportCell c = text(left, width, value, line, bold);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

ReportBand titleBand(const QString& title) {
    return ReportBand{8, {text(0, 190, title, 0, true)}};
}

ReportBand titleWithColumns(const QString& title, QVector<ReportCell> columnTitles) {
    ReportBand b{13, {text(0, 190, title, 0, true)}};
    // The title keeps the band's first 8 mm. Each column title's top is set to 8, replacing its
    // own, which leaves 5 mm of the 13 mm band for the column titles.
    b.cells[0].height = 8;
    for (ReportCell& c : columnTitles) {
        c.top = 8;
        b.cells << c;
    }
    return b;
}

ReportBand continuation(const QString& title, QVector<ReportCell> columnTitles) {
    ReportBand b{kLine + 1, {text(0, 190, title.trimmed())}};
    if (!columnTitles.isEmpty()) b.height += kLine;
    for (ReportCell& c : columnTitles) {
        // Unlike titleWithColumns, column titles keep their own tops here, shifted down one line
        // below the title.
        c.top += kLine;
        b.cells << c;
    }
    return b;
}

ReportBand pageNumber(int page) {
    return ReportBand{kLine, {number(0, 190, QStringLiteral("Страница %1").arg(page))}};
}

double sum(const Dataset& ds, const QString& field, int first, int last) {
    double total = 0;
    // The range includes both first and last. A value that does not convert to a number adds 0.
    for (int row = first; row <= last; ++row)
        total += ds.valueAt(row, field).toDouble();
    return total;
}

QString productKind(const QVariant& naimen) {
    // 0 is finished goods; any other value, null included, is blanks.
    return naimen.toInt() == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

} // namespace SummaryLayout
