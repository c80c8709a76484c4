/*
 * Builds the detailed workers report. One SQL query returns each worker's shift lines grouped by
 * brand, operation type, operation and colour, and every line also carries that worker's auxiliary
 * sums and the plant-wide ones. report() lays those rows out as bands. The rows are ordered by
 * name and then worker id, so the worker group keyed on w_id sees each worker's lines as one run;
 * its footer totals the run and reads the auxiliary sums off the run's first row. The report
 * footer sums every row again and takes the plant-wide sums from row 0, and Preview and writePdf
 * each build a fresh layout from what the query holds at that moment.
 */
#include "reports/Unit20.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

// Set by the first TForm20 constructed and cleared only by that same object's destructor; later
// instances leave it alone.
TForm20* Form20 = nullptr;

namespace {

// One sum of auxiliary work records between the parameters data<from> and data<from + 1>:
// `what` is "f.cnt*f.price" for money or "f.cnt" for hours.
QString auxSum(const char* what, int from, const char* filter, const char* name) {
    // The markers are filled lowest first: %1 gets `what`, %2 the upper parameter's number, %3 the
    // lower one's, %4 and %5 the filter and the alias. For example auxSum("f.cnt", 11, filter,
    // "f_sum7h") sums only records with d_date>=:data11 and d_date<:data12, so each call has a
    // half-open period of its own. coalesce turns a period without records into 0.
    return QStringLiteral("coalesce(sum(%1) filter (where f.d_date<:data%2 and f.d_date>=:data%3 and %4),0)::"
                          "numeric(15,2) as %5")
        .arg(QLatin1String(what))
        .arg(from + 1)
        .arg(from)
        .arg(QLatin1String(filter), QLatin1String(name));
}

// The worker's lines are summed from the shift records; his auxiliary hours and money are
// summed once per worker (not once per line) and joined to his lines, everybody's once for the
// report. The price of a line is the shift record's own (the operation carries an old rate of
// the same name). Money sums are numeric(15,2): a whole plant's period pay does not fit ten
// digits.
QStringList reportSql() {
    // The CTE w sums shift records of the period data9..data10 (lower bound inclusive, upper
    // exclusive) per worker, brand, operation type, operation and colour. Pay counts kol_vo minus
    // brak, and s_prize is that pay times the prize percentage.
    QStringList sql{
        QStringLiteral(
            "with w as (select smena.w_id, person.s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, "
            "sum(smena.time) as sum_time,"),
        QStringLiteral("sum(smena.kol_vo)::numeric(15,2) as kolvo, sum(smena.brak) as brk, "
                       "sum((smena.kol_vo-smena.brak)*smena.cena)::numeric(15,2) as summa, smena.color, "
                       "sum(smena.prize*(smena.kol_vo-smena.brak)*smena.cena/100)::numeric(15,2) as s_prize"),
        QStringLiteral(
            "from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
            "accounts_dep.vid_oper "),
        QStringLiteral(
            "where smena.o_id=oper.id and smena.w_id=person.s_code::integer and smena.i_id=izdel.id "),
        QStringLiteral("and oper.vid=vid_oper.id and smena.data<:data10 and smena.data>=:data9 "),
        QStringLiteral(
            "group by smena.w_id, person.s_caption, izdel.marka, vid_oper.vid, oper.naimen, smena.color), "),
        QStringLiteral("aux as (select f.id_p,"),
    };
    // Eight per-worker sums for operation ids 7777 and 7778, day (i_night=0) and night
    // (i_night=1): money on the parameter pairs 1/2 to 7/8 and hours on 11/12 to 17/18, leaving
    // 9/10 to the shift period. The join supplies the commas between the select items, so the last
    // item runs straight into the from clause.
    sql << QStringList{auxSum("f.cnt*f.price", 1, "f.id_o=7777 and f.i_night=0", "f_sum7"),
                       auxSum("f.cnt*f.price", 3, "f.id_o=7777 and f.i_night=1", "f_sum7_n"),
                       auxSum("f.cnt*f.price", 5, "f.id_o=7778 and f.i_night=0", "f_sum8"),
                       auxSum("f.cnt*f.price", 7, "f.id_o=7778 and f.i_night=1", "f_sum8_n"),
                       auxSum("f.cnt", 11, "f.id_o=7777 and f.i_night=0", "f_sum7h"),
                       auxSum("f.cnt", 13, "f.id_o=7777 and f.i_night=1", "f_sum7h_n"),
                       auxSum("f.cnt", 15, "f.id_o=7778 and f.i_night=0", "f_sum8h"),
                       auxSum("f.cnt", 17, "f.id_o=7778 and f.i_night=1", "f_sum8h_n")}
               .join(QStringLiteral(",\n"));
    // aux covers only workers with lines in w and is grouped by worker, so each worker has at most
    // one aux row. everybody has no group by, so it yields exactly one row, and the cross join
    // neither drops nor doubles lines.
    sql << QStringLiteral(
               "from accounts_dep.fatigue f where f.id_p in (select w_id from w) group by f.id_p), ")
        << QStringLiteral("everybody as (select ") +
               auxSum("f.cnt*f.price", 19, "f.id_o=7777", "f_sum7_all") + QStringLiteral(", ") +
               auxSum("f.cnt*f.price", 21, "f.id_o=7778", "f_sum8_all") +
               QStringLiteral(" from accounts_dep.fatigue f) ");
    // A worker with lines but no auxiliary records has no aux row, and the left join gives nulls
    // there. Coalescing again makes those columns 0 instead of null.
    QStringList perWorker;
    for (const char* f :
         {"f_sum7", "f_sum7_n", "f_sum8", "f_sum8_n", "f_sum7h", "f_sum7h_n", "f_sum8h", "f_sum8h_n"})
        perWorker << QStringLiteral("coalesce(aux.%1,0)::numeric(15,2) as %1").arg(QLatin1String(f));
    // Ordering by name and then w_id keeps each worker's lines contiguous even when two workers
    // share a name.
    sql << QStringLiteral("select w.*, ") + perWorker.join(QStringLiteral(", ")) +
               QStringLiteral(", everybody.f_sum7_all, everybody.f_sum8_all")
        << QStringLiteral("from w left join aux on aux.id_p=w.w_id cross join everybody ")
        << QStringLiteral("order by w.fio, w.w_id, w.marka, w.vid, w.naimen");
    return sql;
}

} // namespace

// The query is built from the assembled statement lines on the shared connection. Nothing here
// binds data1..data22; they must be set before it is opened.
TForm20::TForm20(QObject* parent)
    : QObject(parent), w_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form20"));
    if (!Form20) Form20 = this;
}

// The query is released before the global pointer is cleared, and the pointer is cleared only when
// it refers to this object.
TForm20::~TForm20() {
    w_Report.release();
    if (Form20 == this) Form20 = nullptr;
}

namespace {

// Height of one text line in a band; at() places line n at n times this value below the band's
// top.
constexpr double kLine = 5;
constexpr double kRk = 1.2; // the wage coefficient: amounts "без р/к" are divided by it

// Column places of a worker's lines (mm from the left margin).
constexpr double kTime = 110, kBrk = 128, kKolvo = 146, kSumma = 166, kNumWidth = 18, kSumWidth = 24;

// Up to 15 significant digits with no padding zeros: 3 prints as 3 and 2.5 as 2.5.
QString general(double value) {
    return QString::number(value, 'g', 15);
}

QString money(double value) {
    return BandedReport::number(value, QStringLiteral("#0.00"));
}

ReportCell at(double left, double width, const QString& text, int line = 0, bool bold = false) {
    ReportCell c{left, width, text, Qt::AlignLeft | Qt::AlignVCenter, bold};
    c.top = line * kLine;
    c.height = kLine;
    return c;
}

// Same placement as at(), aligned right so numbers line up on their column's right edge.
ReportCell right(double left, double width, const QString& text, int line = 0, bool bold = false) {
    ReportCell c = at(left, width, text, line, bold);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// Any value other than 0 gives "Заготовки". QVariant::toInt returns 0 when conversion fails, so a
// null or non-numeric value gives "Готовая продукция".
QString productKind(const QVariant& naimen) {
    return naimen.toInt() == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

} // namespace

// Rows first..last are inclusive and must all belong to one worker; rejects, pieces, money and
// hours are summed over them.
TForm20::WorkerTotals TForm20::workerTotals(const Dataset& ds, int first, int last) {
    WorkerTotals t;
    for (int row = first; row <= last; ++row) {
        t.brk += ds.valueAt(row, QStringLiteral("brk")).toDouble();
        t.kolvo += ds.valueAt(row, QStringLiteral("kolvo")).toDouble();
        t.summa += ds.valueAt(row, QStringLiteral("summa")).toDouble();
        t.hours += ds.valueAt(row, QStringLiteral("sum_time")).toDouble();
    }
    // The worker's auxiliary sums are his, the same on each of his rows: read once.
    const auto aux = [&ds, first](const char* field) {
        return ds.valueAt(first, QLatin1String(field)).toDouble();
    };
    // Adding these per row would count them once per line: three lines each carrying f_sum7 = 100
    // would give 300 instead of 100.
    t.aux7 = aux("f_sum7");
    t.aux7n = aux("f_sum7_n");
    t.aux8 = aux("f_sum8");
    t.aux8n = aux("f_sum8_n");
    t.aux7h = aux("f_sum7h");
    t.aux7hn = aux("f_sum7h_n");
    t.aux8h = aux("f_sum8h");
    t.aux8hn = aux("f_sum8h_n");
    return t;
}

QString TForm20::pricePerHour(double summa, double hours) {
    // Pieces without hours in the period: the rate per hour has no value, the line stays empty.
    if (hours == 0) return QString();
    // For example, 1200 earned over 8 hours gives "150.00".
    return money(summa / hours);
}

BandedReport TForm20::report() const {
    BandedReport r;
    r.title = QRLabel1.trimmed();
    // Every band below is a closure over this pointer into the form, so the returned layout reads
    // the query's current rows whenever it draws. It must not be used after this form is
    // destroyed.
    const Dataset* ds = &w_Report;
    // A closed query counts as having no rows.
    r.rowCount = ds->isOpen() ? ds->recordCount() : 0;
    // The title is copied now, so later changes to QRLabel1 do not reach this layout.
    const QString title = QRLabel1;
    r.reportHeader = [title] { return ReportBand{8, {at(0, 190, title, 0, true)}}; };
    r.continuationHeader = [title] { return SummaryLayout::continuation(title); };
    const auto value = [ds](int row, const char* field) { return ds->valueAt(row, QLatin1String(field)); };
    // Bands by the worker's id: two people of the same name are two workers.
    ReportGroup worker;
    worker.key = [value](int row) { return value(row, "w_id"); };
    worker.header = [value](int first) {
        ReportBand b{6, {}};
        b.cells << at(0, 108, value(first, "fio").toString().trimmed(), 0, true)
                << right(kTime, kNumWidth, QStringLiteral("Часы"), 0, true)
                << right(kBrk, kNumWidth, QStringLiteral("Брак"), 0, true)
                << right(kKolvo, kNumWidth + 2, QStringLiteral("Количество"), 0, true)
                << right(kSumma, kSumWidth, QStringLiteral("Сумма"), 0, true);
        return b;
    };
    worker.footer = [ds](int first, int last) {
        const WorkerTotals t = workerTotals(*ds, first, last);
        ReportBand b{9 * kLine + 2, {}};
        b.cells << right(kBrk, kNumWidth, general(t.brk)) << right(kKolvo, kNumWidth + 2, general(t.kolvo))
                << right(kSumma, kSumWidth, money(t.summa));
        b.cells << right(60, 30, QStringLiteral("Часы"), 1, true)
                << right(90, 50, QStringLiteral("Сумма с р/к (р.)"), 1, true)
                << right(140, 50, QStringLiteral("Сумма без р/к (р.)"), 1, true);
        // The amount without the coefficient is the sum divided by kRk: 1200 shows as 1000 in the
        // last column.
        const auto auxLine = [&b](int line, const QString& label, double hours, double sum) {
            b.cells << at(0, 60, label, line) << right(60, 30, general(hours), line)
                    << right(90, 50, general(sum), line) << right(140, 50, general(sum / kRk), line);
        };
        auxLine(2, QStringLiteral("Хоз. раб. (дн.)"), t.aux7h, t.aux7);
        auxLine(3, QStringLiteral("Хоз. раб. (нч.)"), t.aux7hn, t.aux7n);
        auxLine(4, QStringLiteral("Ср. сд. (дн.)"), t.aux8h, t.aux8);
        auxLine(5, QStringLiteral("Ср. сд. (нч.)"), t.aux8hn, t.aux8n);
        // Unlike the auxiliary lines, these lines print hours and money in the two-decimal money
        // format.
        const auto sumLine = [&b](int line, const QString& label, double hours, double sum) {
            b.cells << at(0, 60, label, line, true) << right(60, 30, money(hours), line)
                    << right(90, 50, money(sum), line) << right(140, 50, money(sum / kRk), line);
        };
        sumLine(6, QStringLiteral("Сдел."), t.hours, t.summa);
        // The total adds the four auxiliary hour counts to the piecework hours and the four
        // auxiliary money sums to the piecework pay.
        sumLine(7, QStringLiteral("Итого:"), t.hours + t.aux7h + t.aux7hn + t.aux8h + t.aux8hn,
                t.summa + t.aux7 + t.aux7n + t.aux8 + t.aux8n);
        // The rate uses piecework money and hours only; auxiliary work does not enter it. Both
        // columns divide by the same hours, so the second is the first divided by 1.2.
        b.cells << at(0, 90, QStringLiteral("Цена ср. сд. за 1 ч.:"), 8, true)
                << right(90, 50, pricePerHour(t.summa, t.hours), 8)
                << right(140, 50, pricePerHour(t.summa / kRk, t.hours), 8);
        return b;
    };
    r.groups << worker;
    // One line per query row. Hours and rejects are printed as the database returns them, while
    // pieces and money go through the formats above.
    r.detail = [value](int row) {
        ReportBand b{kLine, {}};
        b.cells << at(0, 40, value(row, "marka").toString().trimmed())
                << at(40, 40, value(row, "vid").toString().trimmed())
                << at(80, 30, productKind(value(row, "naimen")))
                << right(kTime, kNumWidth, value(row, "sum_time").toString())
                << right(kBrk, kNumWidth, value(row, "brk").toString())
                << right(kKolvo, kNumWidth + 2, general(value(row, "kolvo").toDouble()))
                << right(kSumma, kSumWidth, money(value(row, "summa").toDouble()));
        return b;
    };
    // Counts the rows again at drawing time instead of using the rowCount taken when the layout
    // was built. With no rows it prints zeros.
    r.reportFooter = [ds, value] {
        const int rows = ds->isOpen() ? ds->recordCount() : 0;
        double kolvo = 0, summa = 0;
        for (int row = 0; row < rows; ++row) {
            kolvo += value(row, "kolvo").toDouble();
            summa += value(row, "summa").toDouble();
        }
        // Everybody's auxiliary money, the same on every row.
        const double all7 = rows ? value(0, "f_sum7_all").toDouble() : 0;
        const double all8 = rows ? value(0, "f_sum8_all").toDouble() : 0;
        // Four lines plus spacing: grand totals of pieces and money, then the two plant-wide
        // auxiliary sums, then their sum with the piecework pay.
        ReportBand b{4 * kLine + 2, {}};
        b.cells << right(kKolvo, kNumWidth + 2, general(kolvo), 0, true)
                << right(kSumma, kSumWidth, money(summa), 0, true);
        const auto line = [&b](int n, const QString& label, double sum) {
            b.cells << at(0, 60, label, n, true) << right(90, 50, money(sum), n)
                    << right(140, 50, money(sum / kRk), n);
        };
        line(1, QStringLiteral("Хоз.р.:"), all7);
        line(2, QStringLiteral("Ср.сд.:"), all8);
        // This total adds the plant-wide auxiliary money to the piecework pay of every row shown.
        line(3, QStringLiteral("Итого:"), summa + all7 + all8);
        return b;
    };
    // Page number right-aligned across the full 190 width.
    r.pageFooter = [](int page) {
        return ReportBand{kLine, {right(0, 190, QStringLiteral("Страница %1").arg(page))}};
    };
    return r;
}

// Builds a fresh layout, so the preview shows the query as it stands at the call. The int returned
// is BandedReport::preview's result.
int TForm20::Preview() const {
    BandedReport r = report();
    r.previewFitsWidth = true;
    return r.preview();
}

// Also builds a fresh layout; the result is that of BandedReport::writePdf.
bool TForm20::writePdf(const QString& path) const {
    return report().writePdf(path);
}
