/*
 * Builds the detailed product report. One query sums shift records of the period data1..data2 per
 * nomenclature, brand, operation type, operation and colour, and report() bands its rows by
 * nomenclature (nom). Each nom group has a header with its name and a bold footer of its sums, and
 * the report footer applies the same sums to all rows. The column titles sit in both the
 * first-page and the continuation headers, so the numbers stay labelled on every page.
 */
#include "reports/Unit21.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm21* Form21 = nullptr;

namespace {

// Rows are ordered by nom first, which keeps each group's rows contiguous. mass is the product's
// unit mass times the pieces made, rounded to two places, and pay counts only pieces net of
// rejects.
QStringList reportSql() {
    return {
        QStringLiteral("select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom,"),
        QStringLiteral("sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, "),
        QStringLiteral("sum((smena.kol_vo-smena.brak)*smena.cena)::numeric(15,2) as summa, smena.color, "
                       "round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass "),
        QStringLiteral(
            "from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where "
            "smena.o_id=oper.id and smena.i_id=izdel.id "),
        QStringLiteral("and oper.vid=vid_oper.id and smena.data<:data2 and "),
        QStringLiteral(
            "smena.data>=:data1 group by izdel.nom, izdel.marka, vid_oper.vid, oper.naimen, smena.color, "
            "izdel.massa "),
        QStringLiteral("order by izdel.nom, izdel.marka, vid_oper.vid, oper.naimen"),
    };
}

} // namespace

TForm21::TForm21(QObject* parent)
    : QObject(parent), i_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form21"));
    if (!Form21) Form21 = this;
}

TForm21::~TForm21() {
    i_Report.release();
    if (Form21 == this) Form21 = nullptr;
}

BandedReport TForm21::report() const {
    using namespace SummaryLayout;
    BandedReport r;
    r.title = QRLabel1.trimmed();
    const Dataset* ds = &i_Report;
    r.rowCount = ds->isOpen() ? ds->recordCount() : 0;
    const QString title = QRLabel1;
    QVector<ReportCell> columnTitles;
    // size() is read before each append, so the titles go at 110, 130, 150 and 170, each 20 wide;
    // the totals and the detail numbers use the same positions.
    for (const QString& t :
         {QStringLiteral("Брак"), QStringLiteral("Коробки"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")})
        columnTitles << number(110 + 20 * columnTitles.size(), 20, t, 0, true);
    r.reportHeader = [title, columnTitles] { return titleWithColumns(title, columnTitles); };
    r.continuationHeader = [title, columnTitles] { return continuation(title, columnTitles); };
    const auto value = [ds](int row, const char* field) { return ds->valueAt(row, QLatin1String(field)); };
    ReportGroup nom;
    nom.key = [value](int row) { return value(row, "nom"); };
    nom.header = [value](int first) {
        return ReportBand{kLine, {text(0, 110, value(first, "nom").toString().trimmed(), 0, true)}};
    };
    // Sums of rejects, mass, pieces and pay over rows first..last. Counts print with up to 15
    // significant digits, mass and money with two decimals. Group footers use it bold and the
    // report footer plain.
    const auto totals = [ds](int first, int last, bool bold) {
        return QVector<ReportCell>{
            number(110, 20, QString::number(sum(*ds, "brk", first, last), 'g', 15), 0, bold),
            number(130, 20, BandedReport::number(sum(*ds, "mass", first, last), QStringLiteral("#0.00")), 0,
                   bold),
            number(150, 20, QString::number(sum(*ds, "kolvo", first, last), 'g', 15), 0, bold),
            number(170, 20, BandedReport::number(sum(*ds, "summa", first, last), QStringLiteral("#0.00")), 0,
                   bold)};
    };
    // One line plus 1 of spacing.
    nom.footer = [totals](int first, int last) { return ReportBand{kLine + 1, totals(first, last, true)}; };
    r.groups << nom;
    // Unlike the totals, a row's pay uses the three-decimal pattern, and its mass is printed as
    // the database returns it.
    r.detail = [value](int row) {
        return ReportBand{
            kLine,
            {text(0, 30, value(row, "marka").toString().trimmed()),
             text(30, 35, value(row, "vid").toString().trimmed()),
             text(65, 12, value(row, "color").toString()), text(77, 33, productKind(value(row, "naimen"))),
             number(110, 20, value(row, "brk").toString()), number(130, 20, value(row, "mass").toString()),
             number(150, 20, value(row, "kolvo").toString()),
             number(170, 20, BandedReport::number(value(row, "summa"), QStringLiteral("#0.000")))}};
    };
    r.reportFooter = [ds, totals] {
        // The whole query as one range, 0..count-1; a closed query counts as 0 rows.
        ReportBand b{kLine + 1, totals(0, (ds->isOpen() ? ds->recordCount() : 0) - 1, false)};
        // Prepended so the label comes first among the cells; it sits at 0..60, left of the
        // numbers at 110 and beyond.
        b.cells.prepend(text(0, 60, QStringLiteral("Итого:"), 0, true));
        return b;
    };
    // The shared page-number footer from SummaryLayout.
    r.pageFooter = pageNumber;
    return r;
}

// Builds a fresh layout and fits it to the page width for the preview.
int TForm21::Preview() const {
    BandedReport r = report();
    r.previewFitsWidth = true;
    return r.preview();
}

bool TForm21::writePdf(const QString& path) const {
    return report().writePdf(path);
}
