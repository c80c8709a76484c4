#include "reports/SummaryLayout.h"

namespace SummaryLayout {

ReportCell text(double left, double width, const QString& value, int line, bool bold) {
    ReportCell c{left, width, value, Qt::AlignLeft | Qt::AlignVCenter, bold};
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

ReportBand pageNumber(int page) {
    return ReportBand{kLine, {number(0, 190, QStringLiteral("Страница %1").arg(page))}};
}

double sum(const Dataset& ds, const QString& field, int first, int last) {
    double total = 0;
    for (int row = first; row <= last; ++row)
        total += ds.valueAt(row, field).toDouble();
    return total;
}

QString productKind(const QVariant& naimen) {
    return naimen.toInt() == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

BandedReport plain(const QString& title, const Dataset& ds, const QVector<Column>& columns) {
    BandedReport r;
    r.title = title.trimmed();
    r.rowCount = ds.isOpen() ? ds.recordCount() : 0;
    r.reportHeader = [title] {
        return ReportBand{8, {ReportCell{0, 190, title, Qt::AlignLeft | Qt::AlignVCenter, true}}};
    };
    const Dataset* data = &ds;
    r.detail = [data, columns](int row) {
        ReportBand band{5, {}};
        double left = 0;
        for (const Column& c : columns) {
            const QVariant v = data->valueAt(row, c.field);
            const QString text = c.mask.isEmpty() ? v.toString().trimmed() : BandedReport::number(v, c.mask);
            band.cells << ReportCell{left, c.width, text};
            left += c.width;
        }
        return band;
    };
    r.pageFooter = [](int page) {
        return ReportBand{
            5,
            {ReportCell{0, 190, QStringLiteral("Страница %1").arg(page), Qt::AlignRight | Qt::AlignVCenter}}};
    };
    return r;
}

} // namespace SummaryLayout
