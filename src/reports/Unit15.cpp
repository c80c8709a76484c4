/*
 * Prints the monthly hours timesheet. H_Tabel's query sums each of the 31 day columns of one
 * month's hours-grid rows per worker, giving one row per worker with sd1…sd31. report() turns the
 * rows H_Tabel holds into a landscape BandedReport: a heading of day numbers, a line per worker
 * with his row total, and a page number at the foot. The query's mnth and yea must be bound,
 * H_Tabel opened and QRLabel1 set before Preview or writePdf, because report() reads all three
 * each time it is called. The bands read H_Tabel through a pointer, so a returned report is usable
 * only while this form lives.
 */
#include "reports/Unit15.h"

#include "db/Unit6.h"

TForm15* Form15 = nullptr;

namespace {

// The statement comes back as a list of lines. The loop adds 31 columns such as "sum(d1) as sd1",
// joined by commas. Grouping by w_id and the caption keeps namesakes apart, and sorting by fio and
// then w_id keeps each worker's place fixed.
QStringList monthSql() {
    QStringList sql;
    sql << QStringLiteral("select h_tabel.w_id, person.s_caption fio,");
    QStringList sums;
    for (int d = 1; d <= 31; ++d)
        sums << QStringLiteral("sum(d%1) as sd%1").arg(d);
    sql << sums.join(QLatin1Char(','));
    sql << QStringLiteral("from accounts_dep.h_tabel, cmn_contractor.person person where");
    sql << QStringLiteral("h_tabel.w_id=person.s_code::t_integer and month=:mnth and");
    sql << QStringLiteral("year=:yea group by h_tabel.w_id, person.s_caption order by fio, h_tabel.w_id");
    return sql;
}

// A4 landscape inside 10 mm margins: 277 mm for the name, 31 days and the total.
constexpr double kNameWidth = 52;
// 52 + 31 × 6.8 + 14 = 276.8 mm, which just fits the 277 mm width.
constexpr double kDayWidth = 6.8;
constexpr double kTotalWidth = 14;
constexpr double kLine = 5;

// Day 1 starts at 52 mm. dayLeft(32) = 52 + 31 × 6.8 = 262.8 mm, which is where the total column
// starts.
double dayLeft(int day) {
    return kNameWidth + (day - 1) * kDayWidth;
}

} // namespace

TForm15::TForm15(QObject* parent)
    : QObject(parent), H_Tabel(QLatin1String(TDataModule6::kConnectionName), monthSql()) {
    setObjectName(QStringLiteral("Form15"));
    // Only the first instance becomes Form15, and the destructor clears the global only when it is
    // that same instance.
    if (!Form15) Form15 = this;
}

TForm15::~TForm15() {
    H_Tabel.release();
    if (Form15 == this) Form15 = nullptr;
}

int TForm15::lineTotal(const Dataset& ds, int row) {
    int total = 0;
    for (int d = 1; d <= 31; ++d)
        total += ds.valueAt(row, QStringLiteral("sd%1").arg(d)).toInt();
    return total;
}

BandedReport TForm15::report() const {
    BandedReport r;
    r.orientation = QPageLayout::Landscape;
    r.title = QStringLiteral("Табель ") + QRLabel1;
    // A closed query gives zero rows, so only the heading and the footer print.
    r.rowCount = H_Tabel.isOpen() ? H_Tabel.recordCount() : 0;
    const QString heading = QRLabel1;
    // The heading is captured by value, so changing QRLabel1 later does not change a report that
    // was already built.
    r.pageHeader = [heading] {
        ReportBand band{6, {}};
        band.cells << ReportCell{0, kNameWidth, heading, Qt::AlignLeft | Qt::AlignVCenter, true, true};
        for (int d = 1; d <= 31; ++d)
            band.cells << ReportCell{dayLeft(d), kDayWidth, QString::number(d), Qt::AlignCenter, true, true};
        band.cells << ReportCell{dayLeft(32),     kTotalWidth, QStringLiteral("Итого"),
                                 Qt::AlignCenter, true,        true};
        return band;
    };
    const Dataset* ds = &H_Tabel;
    // Detail bands read the rows lazily through this pointer when the engine lays out each row.
    r.detail = [ds](int row) {
        ReportBand band{kLine, {}};
        band.cells << ReportCell{0,
                                 kNameWidth,
                                 ds->valueAt(row, QStringLiteral("fio")).toString().trimmed(),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 false,
                                 true};
        for (int d = 1; d <= 31; ++d)
            band.cells << ReportCell{
                dayLeft(d),
                kDayWidth,
                BandedReport::number(ds->valueAt(row, QStringLiteral("sd%1").arg(d)), QStringLiteral("#0")),
                Qt::AlignCenter,
                false,
                true};
        // The bold total is recomputed from the 31 day sums of the row.
        band.cells << ReportCell{dayLeft(32),     kTotalWidth, QString::number(lineTotal(*ds, row)),
                                 Qt::AlignCenter, true,        true};
        return band;
    };
    r.pageFooter = [](int page) {
        ReportBand band{kLine, {}};
        // The cell spans 0 to 276.8 mm, so right alignment puts the page number under the right
        // edge of the total column.
        band.cells << ReportCell{0, dayLeft(32) + kTotalWidth, QStringLiteral("Страница %1").arg(page),
                                 Qt::AlignRight | Qt::AlignVCenter};
        return band;
    };
    return r;
}

int TForm15::Preview() const {
    return report().preview();
}

bool TForm15::writePdf(const QString& path) const {
    return report().writePdf(path);
}
