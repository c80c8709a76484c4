#include "reports/SummaryLayout.h"

namespace SummaryLayout {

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
