/*
 * Builds the workers report over t_Report. Its query joins shift records with people, products,
 * operations and operation types, and groups by worker, product name, kind, type and colour,
 * summing good pieces (kol_vo − brak) and piece pay. Five scalar subqueries add amounts from the
 * fatigue records, each with its own pair of date parameters. report() nests a worker group keyed
 * by w_id and a nom group inside the detail lines. Footers sum columns over a group's row range
 * and repeat each amount divided by kRk. The caller binds data1…data12 and opens the query before
 * calling report().
 */
#include "reports/Unit16.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm16* Form16 = nullptr;

namespace {

// Money sums are numeric(15,2): a whole plant's period pay does not fit ten digits.
QStringList reportSql() {
    // Each subquery depends only on the current row's w_id and/or id_nom, so its value is repeated
    // on every row that shares them. f_sum7 and f_sum8 are per worker and product, filtered by
    // id_o 7777 and 7778. f_sum78 is per worker across all id_o values. The two _all columns take
    // no worker at all. Odd-numbered parameters are lower bounds (>=) and even-numbered ones are
    // upper bounds (<).
    return {
        QStringLiteral(
            "select smena.w_id, person.s_caption fio, sum(smena.kol_vo-smena.brak)::numeric(15,2) as "
            "kolvo, vid_oper.vid,"),
        QStringLiteral(
            "sum((smena.kol_vo-smena.brak)*smena.cena)::numeric(15,2) as summa, izdel.nom, oper.naimen, "
            "smena.color,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data4 and f.d_date>=:data3 and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and "
            "f.id_o=7777) as f_sum7,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data6 and f.d_date>=:data5 and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and "
            "f.id_o=7778) as f_sum8,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data8 and f.d_date>=:data7 and f.id_p=smena.w_id) as f_sum78,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data10 and f.d_date>=:data9 and f.id_o=7777) as f_sum7_all,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data12 and f.d_date>=:data11 and f.id_o=7778) as f_sum8_all"),
        QStringLiteral(
            "from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper,"),
        QStringLiteral(
            "accounts_dep.oper where smena.w_id=person.s_code::integer and izdel.id=smena.i_id and "
            "vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1"),
        QStringLiteral(
            "group by smena.w_id, person.s_caption, izdel.nom, vid_oper.vid, izdel.id_nom, oper.naimen, "
            "smena.color"),
        QStringLiteral("order by fio, smena.w_id, izdel.nom"),
    };
}

} // namespace

TForm16::TForm16(QObject* parent)
    : QObject(parent), t_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form16"));
    if (!Form16) Form16 = this;
}

TForm16::~TForm16() {
    t_Report.release();
    if (Form16 == this) Form16 = nullptr;
}

BandedReport TForm16::report() const {
    using namespace SummaryLayout;
    constexpr double kRk = 1.2; // the wage coefficient: amounts "без Р/К" are divided by it
    // m3 formats with three decimals and m2 with two.
    const auto m3 = [](double v) { return BandedReport::number(v, QStringLiteral("#0.000")); };
    const auto m2 = [](double v) { return BandedReport::number(v, QStringLiteral("#0.00")); };
    BandedReport r;
    r.title = QRLabel1.trimmed();
    const Dataset* ds = &t_Report;
    r.rowCount = ds->isOpen() ? ds->recordCount() : 0;
    const QString title = QRLabel1;
    r.reportHeader = [title] { return titleBand(title); };
    r.continuationHeader = [title] { return continuation(title); };
    // This helper reads a field of a row by column name. The group and band lambdas capture it by
    // value, together with ds.
    const auto value = [ds](int row, const char* field) { return ds->valueAt(row, QLatin1String(field)); };
    // Bands by the worker's id: two people of the same name are two workers.
    ReportGroup worker;
    worker.key = [value](int row) { return value(row, "w_id"); };
    // The header band is one line plus 1 mm. It shows the worker's name in bold and, at 160 mm,
    // the title of the column divided by kRk.
    worker.header = [value](int first) {
        return ReportBand{kLine + 1,
                          {text(0, 130, value(first, "fio").toString().trimmed(), 0, true),
                           number(160, 30, QStringLiteral("Сумма без Р/К"), 0, true)}};
    };
    worker.footer = [ds, value, m2, m3](int first, int last) {
        const double summa = sum(*ds, "summa", first, last);
        // All his auxiliary and average-rate money, the same on each of his rows.
        const double aux = value(first, "f_sum78").toDouble();
        return ReportBand{2 * kLine + 2,
                          {number(130, 30, m2(summa), 0, true), number(160, 30, m2(summa / kRk), 0, true),
                           number(130, 30, m3(summa + aux), 1, true),
                           number(160, 30, m3((summa + aux) / kRk), 1, true)}};
    };
    ReportGroup nom;
    nom.key = [value](int row) { return value(row, "nom"); };
    nom.header = [value](int first) {
        return ReportBand{kLine, {text(5, 125, value(first, "nom").toString().trimmed(), 0, true)}};
    };
    nom.footer = [ds, value, m3](int first, int last) {
        const double summa = sum(*ds, "summa", first, last);
        const double aux7 = value(first, "f_sum7").toDouble();
        const double aux8 = value(first, "f_sum8").toDouble();
        return ReportBand{
            2 * kLine + 1,
            {text(0, 20, QStringLiteral("Хоз.р.:")), number(20, 25, QString::number(aux7, 'g', 15)),
             text(50, 20, QStringLiteral("Ср. сд.:")), number(70, 25, QString::number(aux8, 'g', 15)),
             number(110, 20, QString::number(sum(*ds, "kolvo", first, last), 'g', 15)),
             number(130, 30, m3(summa)), number(160, 30, m3(summa / kRk)),
             text(50, 40, QStringLiteral("Итого:"), 1, true), number(130, 30, m3(summa + aux7 + aux8), 1),
             number(160, 30, m3((summa + aux7 + aux8) / kRk), 1)}};
    };
    // Worker is listed before nom, the same order in which the query sorts its rows (fio, w_id,
    // nom), so each group's rows are contiguous.
    r.groups << worker << nom;
    // One line per query row: the product kind in words, the operation type, the good pieces with
    // up to 15 significant digits, and the pay with three decimals.
    r.detail = [value, m3](int row) {
        return ReportBand{kLine,
                          {text(5, 35, productKind(value(row, "naimen"))),
                           text(40, 70, value(row, "vid").toString().trimmed()),
                           number(110, 20, QString::number(value(row, "kolvo").toDouble(), 'g', 15)),
                           number(130, 30, m3(value(row, "summa").toDouble()))}};
    };
    // The row count is read again when the footer is built. The rows checks keep an empty or
    // closed query from reading row 0.
    r.reportFooter = [ds, value, m2] {
        const int rows = ds->isOpen() ? ds->recordCount() : 0;
        const double summa = sum(*ds, "summa", 0, rows - 1);
        // Everybody's auxiliary money, the same on every row.
        const double all7 = rows ? value(0, "f_sum7_all").toDouble() : 0;
        const double all8 = rows ? value(0, "f_sum8_all").toDouble() : 0;
        ReportBand b{4 * kLine + 2,
                     {number(130, 30, m2(summa), 0, true), number(160, 30, m2(summa / kRk), 0, true)}};
        const auto line = [&b, m2](int n, const QString& label, double v) {
            b.cells << text(0, 60, label, n, true) << number(130, 30, m2(v), n)
                    << number(160, 30, m2(v / kRk), n);
        };
        line(1, QStringLiteral("Хоз.р.:"), all7);
        line(2, QStringLiteral("Ср.сд.:"), all8);
        line(3, QStringLiteral("Итого:"), summa + all7 + all8);
        return b;
    };
    // Every page's foot gets the shared page-number band.
    r.pageFooter = pageNumber;
    return r;
}

int TForm16::Preview() const {
    BandedReport r = report();
    // The width fit applies only to the preview, not to writePdf.
    r.previewFitsWidth = true;
    return r.preview();
}

bool TForm16::writePdf(const QString& path) const {
    return report().writePdf(path);
}
