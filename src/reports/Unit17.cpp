/*
 * Builds the product report over t_Report. Its query groups shift records by product name, colour,
 * kind and operation type, summing good pieces and mass (the product's massa times the good
 * pieces, rounded to 2 decimals). report() has one group keyed on nom: its header names the
 * product, its detail lines show each kind, type and colour, and its footer sums mass and pieces
 * over the group's rows. The report footer gives the grand totals. The caller binds data1 and
 * data2 and opens the query before report().
 */
#include "reports/Unit17.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm17* Form17 = nullptr;

namespace {

QStringList reportSql() {
    return {
        QStringLiteral("select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,"),
        QStringLiteral(
            "izdel.nom, oper.naimen, smena.color, round((izdel.massa*sum(smena.kol_vo-smena.brak))::"
            "numeric,2) as mass"),
        QStringLiteral(
            "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
            "izdel.id=smena.i_id and vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "),
        QStringLiteral(
            "group by izdel.nom,smena.color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom"),
    };
}

} // namespace

TForm17::TForm17(QObject* parent)
    : QObject(parent), t_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form17"));
    if (!Form17) Form17 = this;
}

TForm17::~TForm17() {
    t_Report.release();
    if (Form17 == this) Form17 = nullptr;
}

// Examples: 1 gives " (грунт)", 9003 gives " (RAL: 9003)", and 0 or a negative value gives a
// single blank.
QString TForm17::colourText(int color) {
    if (color == 1) return QStringLiteral(" (грунт)");
    if (color > 0) return QStringLiteral(" (RAL: %1)").arg(color);
    return QStringLiteral(" ");
}

BandedReport TForm17::report() const {
    using namespace SummaryLayout;
    BandedReport r;
    r.title = QRLabel1.trimmed();
    const Dataset* ds = &t_Report;
    r.rowCount = ds->isOpen() ? ds->recordCount() : 0;
    const QString title = QRLabel1;
    // The column titles are captured by value in both header lambdas, so the first page and the
    // following pages show the same titles. The mass column is the one titled "Коробки".
    const QVector<ReportCell> columnTitles{number(130, 30, QStringLiteral("Коробки"), 0, true),
                                           number(160, 30, QStringLiteral("Количество"), 0, true)};
    r.reportHeader = [title, columnTitles] { return titleWithColumns(title, columnTitles); };
    r.continuationHeader = [title, columnTitles] { return continuation(title, columnTitles); };
    const auto value = [ds](int row, const char* field) { return ds->valueAt(row, QLatin1String(field)); };
    ReportGroup nom;
    nom.key = [value](int row) { return value(row, "nom"); };
    nom.header = [value](int first) {
        return ReportBand{kLine, {text(0, 130, value(first, "nom").toString().trimmed(), 0, true)}};
    };
    // The footer band is one line plus 1 mm. Sums are printed with up to 15 significant digits, so
    // 12.50 shows as 12.5. The piece total is bold.
    nom.footer = [ds](int first, int last) {
        return ReportBand{
            kLine + 1,
            {number(130, 30, QString::number(sum(*ds, "mass", first, last), 'g', 15)),
             number(160, 30, QString::number(sum(*ds, "kolvo", first, last), 'g', 15), 0, true)}};
    };
    r.groups << nom;
    r.detail = [value](int row) {
        return ReportBand{kLine,
                          {text(0, 35, productKind(value(row, "naimen"))),
                           text(35, 45, value(row, "vid").toString().trimmed()),
                           text(80, 50, colourText(value(row, "color").toInt())),
                           number(130, 30, value(row, "mass").toString()),
                           number(160, 30, value(row, "kolvo").toString())}};
    };
    r.reportFooter = [ds] {
        // last is −1 when the query is closed or empty.
        const int last = (ds->isOpen() ? ds->recordCount() : 0) - 1;
        return ReportBand{
            kLine + 1,
            {text(0, 60, QStringLiteral("Итого:"), 0, true),
             number(130, 30, BandedReport::number(sum(*ds, "mass", 0, last), QStringLiteral("#0"))),
             number(160, 30, QString::number(sum(*ds, "kolvo", 0, last), 'g', 15))}};
    };
    r.pageFooter = pageNumber;
    return r;
}

int TForm17::Preview() const {
    BandedReport r = report();
    r.previewFitsWidth = true;
    return r.preview();
}

bool TForm17::writePdf(const QString& path) const {
    return report().writePdf(path);
}
