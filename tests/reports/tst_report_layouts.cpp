// The printed summary reports read back from their PDF: bands per worker, the footers' sums, and
// the grand totals against the shift records summed in SQL on their own.
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Start of the reported period; the SQL checks below treat it as inclusive.
const QDate kFrom(2024, 3, 1);
// End of the period, exclusive: the checks use data<'2024-04-01', so records dated 1 April fall
// outside March.
const QDate kTo(2024, 4, 1);

// Fills data1 to data22 in pairs: odd numbers get the lower bound and even numbers the upper
// bound. The statements compare a date with :data9 (>=) and :data10 (<), or :data11 and :data12.
// For example, data9 = 2024-03-01 00:00 and data10 = 2024-04-01 00:00.
void bindPeriod(Dataset& ds, const QDate& from = kFrom, const QDate& to = kTo) {
    // Twenty-two parameters cover every pair up to :data21/:data22, the highest pair the per-line
    // statement below uses.
    for (int n = 1; n <= 22; ++n)
        ds.setParam(QStringLiteral("data%1").arg(n), QDateTime(n % 2 ? from : to, QTime(0, 0)));
}

// The text of a PDF as pdftotext lays it out.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout (30 s) or a non-zero exit gives an empty string, so every later contains() or
    // count check fails instead of reading stale output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    // With -layout, pages in the output are separated by form feeds, which the page checks split
    // on.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each matching line becomes its whitespace-separated tokens, so mid(n) drops the n label tokens.
// For example, "Итого: 625.00 520.83" with mid(1) gives {"625.00", "520.83"}.
QList<QStringList> linesWith(const QString& text, const QString& words) {
    QList<QStringList> found;
    for (const QString& line : text.split('\n'))
        if (line.contains(words)) found << line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    return found;
}

// Two namesakes (21 with 8 h, 22 with 4 h), Сидоров (24) with pieces but no hours, auxiliary
// work of Иванов 21 (4 h at 150) and of Петров (25, no shift record: only in the grand total).
struct Plant : LoggedIn {
    // Pay per record is pieces × price: 21 earns 10×2.5 = 25, 22 earns 20×3.0 = 60, and 24 earns
    // 5×4.0 = 20 with 0 hours, which the per-hour line must survive.
    Plant() {
        Fixtures::addWorker(db, 21, QStringLiteral("Иванов И.И."));
        Fixtures::addWorker(db, 22, QStringLiteral("Иванов И.И."));
        Fixtures::addWorker(db, 24, QStringLiteral("Сидоров С.С."));
        Fixtures::addWorker(db, 25, QStringLiteral("Петров П.П."));
        Fixtures::addProductOperation(db, 601, QStringLiteral("КР-1"), 701, 802, QStringLiteral("Сварка"));
        // All three records fall inside March, so each appears in the period's sums.
        record(21, QDate(2024, 3, 4), 8, 10, 2.5);
        record(22, QDate(2024, 3, 5), 4, 20, 3.0);
        record(24, QDate(2024, 3, 6), 0, 5, 4.0);
        Fixtures::addAuxRecord(db, 21, QDate(2024, 3, 11), 4);
        // Петров has auxiliary work but no shift record, so he can reach only the grand total,
        // never a worker band.
        Fixtures::addAuxRecord(db, 25, QDate(2024, 3, 12), 2);
    }
    // Every record here uses product 601 and operation 701, so worker bands differ only by worker,
    // hours, pieces and price.
    void record(int worker, const QDate& date, int hours, int pieces, double price) {
        Fixtures::ShiftRecord r{worker, 601, 701, date};
        r.hours = hours;
        r.pieces = pieces;
        r.price = price;
        Fixtures::addShiftRecord(db, r);
    }
    // The detailed workers report of March 2024 as the office reads it.
    QString detailedWorkers() {
        // Binds the period before open(), because the dataset reads its :dataN parameters when it
        // opens.
        bindPeriod(Form20->w_Report);
        Form20->w_Report.open();
        // The title label is set by hand, and the test checks this exact text in the output.
        Form20->QRLabel1 =
            QStringLiteral("   Детальный отчет по рабочим за период с 01.03.2024 по 01.04.2024");
        // The temporary folder lives until the function returns, and pdfText reads the file inside
        // the return expression before the folder is removed.
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        if (!Form20->writePdf(path)) return {};
        // Closes the dataset so the next open() in the same process starts afresh; the same Form20
        // is reused across tests.
        Form20->w_Report.close();
        return pdfText(path);
    }
};

// A group "Кронштейны" with a finished product (box factor 2) and a blank (0.5); records with
// rejects, primer and RAL 1016, one after the period.
struct ProductPlant : LoggedIn {
    // KР-1 (601) and ЗГ-1 (602) share group 50, so the report shows one group heading over both.
    ProductPlant() {
        Fixtures::addWorker(db, 21, QStringLiteral("Иванов И.И."));
        Fixtures::addGroup(db, 50, QStringLiteral("Кронштейны"));
        Fixtures::addProduct(db, 601, QStringLiteral("КР-1"), 50, 2);
        Fixtures::addProduct(db, 602, QStringLiteral("ЗГ-1"), 50, 0.5);
        // The operation kinds are inserted directly so that 801 is not needed and each product
        // gets its own kind.
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(802, 'Сварка'), (803, 'Резка')");
        Fixtures::addOperation(db, 701, 601, 802);
        Fixtures::addOperation(db, 702, 602, 803);
        // Marks operation 702 with naimen=1, which makes its lines differ from those of 701.
        db.exec("update accounts_dep.oper set naimen=1 where id=702");
        // Colours 0, 1 and 1016 feed the colourText cases: nothing, primer and a RAL code.
        record(601, 701, 10, 1, 0, QDate(2024, 3, 4));
        record(601, 701, 7, 0, 1, QDate(2024, 3, 5));
        record(602, 702, 9, 2, 1016, QDate(2024, 3, 6));
        // Dated 2024-04-01, this record lies past the exclusive end and must appear in no total.
        // In-period pieces are 10+7+9 = 26, rejects 3, and good pieces 23.
        record(602, 702, 50, 0, 0, QDate(2024, 4, 1));
    }
    // Every record belongs to worker 21 at price 1.25, so in-period pay is 23 × 1.25 = 28.75.
    void record(int product, int operation, int pieces, int rejects, int color, const QDate& date) {
        Fixtures::ShiftRecord r{21, product, operation, date};
        r.pieces = pieces;
        r.rejects = rejects;
        r.color = color;
        r.price = 1.25;
        Fixtures::addShiftRecord(db, r);
    }
    // Sums any expression over March 2024 shift records joined to their goods row, giving totals
    // computed independently of the report's own statement.
    double sql(const QString& what) const {
        return db
            .scalar("select " + what +
                    " from accounts_dep.smena s join cmn_gds_and_srv.gds_and_srv g on g.id=s.i_id where "
                    "s.data>='2024-03-01' and s.data<'2024-04-01'")
            .toDouble();
    }
};

// Layout needs a QRLabel1 and a writePdf; the dataset is bound, opened, printed and then closed
// whether or not writing succeeded.
template <typename Layout>
QString printed(Layout& layout, Dataset& ds, const QDate& from = kFrom, const QDate& to = kTo,
                const QString& title = QStringLiteral("   Отчет за период с 01.03.2024 по 01.04.2024")) {
    bindPeriod(ds, from, to);
    ds.open();
    layout.QRLabel1 = title;
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    const bool written = layout.writePdf(path);
    ds.close();
    // A failed write yields an empty string, so the caller's comparisons fail.
    return written ? pdfText(path) : QString();
}

} // namespace

class TestReportLayouts : public QObject {
    Q_OBJECT
private slots:
    void detailedWorkers() {
        Plant plant;
        const QString text = plant.detailedWorkers();
        QVERIFY(text.contains("Детальный отчет по рабочим за период с 01.03.2024 по 01.04.2024"));
        // Namesakes get a band each; Петров without shift records none.
        QCOMPARE(linesWith(text, "Иванов И.И.").size(), 2);
        QVERIFY(!text.contains("Петров"));
        // Pay per hour: 25/8, 60/4; for Сидоров without hours the line stays empty and the
        // report goes on to its end.
        const QList<QStringList> perHour = linesWith(text, "Цена ср. сд. за 1 ч.:");
        // One per-hour line for each of 21, 22 and 24. The label "Цена ср. сд. за 1 ч.:" splits
        // into six tokens, hence mid(6).
        QCOMPARE(perHour.size(), 3);
        // 25/8 = 3.125 prints as 3.13, and 25/1.2/8 = 2.604 prints as 2.60; the second column is
        // the first divided by 1.2.
        QCOMPARE(perHour[0].mid(6), (QStringList{"3.13", "2.60"}));
        // 60/4 = 15.00 and 60/1.2/4 = 12.50.
        QCOMPARE(perHour[1].mid(6), (QStringList{"15.00", "12.50"}));
        // Worker 24 has zero hours, so no values are printed rather than a division by zero.
        QCOMPARE(perHour[2].mid(6), QStringList());
        QVERIFY(text.contains("Страница 1"));
        // The grand total: the shift records' pay of people found by code, and everybody's
        // auxiliary money, summed here in SQL of its own.
        const double pay =
            plant.db
                .scalar("select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where "
                        "s.data>='2024-03-01' and s.data<'2024-04-01' and exists (select 1 from "
                        "cmn_contractor.person p where p.s_code::integer=s.w_id)")
                .toDouble();
        // Takes every auxiliary record of the period regardless of kind or worker, Петров
        // included.
        const double aux = plant.db
                               .scalar("select sum(cnt*price) from accounts_dep.fatigue where "
                                       "d_date>='2024-03-01' and d_date<'2024-04-01'")
                               .toDouble();
        // Worker bands also end in Итого: lines, so only the last one is the grand total.
        const QList<QStringList> totals = linesWith(text, "Итого:");
        QVERIFY(!totals.isEmpty());
        QCOMPARE(totals.last().mid(1), (QStringList{QString::number(pay + aux, 'f', 2),
                                                    QString::number((pay + aux) / 1.2, 'f', 2)}));
        const QList<QStringList> auxLine = linesWith(text, "Хоз.р.:");
        // Exactly one Хоз.р.: line: the auxiliary money is summed once for the whole report.
        QCOMPARE(auxLine.size(), 1);
        QCOMPARE(auxLine[0].mid(1),
                 (QStringList{QString::number(aux, 'f', 2), QString::number(aux / 1.2, 'f', 2)}));
    }

    // The detailed workers report sums a worker's auxiliary work once for him; it prints the
    // same as the statement that looks his sums up again on each of his lines.
    void detailedWorkersSumsOncePerWorker() {
        Plant plant;
        // A second product and operation give worker 21 two grouped lines, so the per-line
        // statement repeats his subqueries.
        Fixtures::addProductOperation(plant.db, 602, QStringLiteral("КР-2"), 702, 803,
                                      QStringLiteral("Резка"));
        plant.db.exec("update accounts_dep.oper set naimen=1 where id=702");
        Fixtures::ShiftRecord r{21, 602, 702, QDate(2024, 3, 7)};
        r.color = 1;
        Fixtures::addShiftRecord(plant.db, r);
        // Rows cover both kinds 7777 and 7778, both night flags and workers 21 and 22. The 1 April
        // row lies outside the period.
        plant.db.exec(
            "insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, cnt, price, i_night) values"
            "(2, 7777, 21, '2024-03-12', 3, 120, 1), (2, 7778, 21, '2024-03-13', 5, 200, 0),"
            "(2, 7778, 21, '2024-03-14', 2, 210, 1), (2, 7778, 22, '2024-03-15', 6, 180, 0),"
            "(2, 7778, 22, '2024-04-01', 6, 180, 0)");
        // This statement computes each worker's auxiliary sums again on every grouped line through
        // correlated subqueries. The output must still match the report's own statement.
        QStringList perLine{
            "select smena.w_id, s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, sum(time) as "
            "sum_time,",
            "sum(smena.kol_vo)::numeric(15,2) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*",
            "smena.cena)::numeric(15,2) as summa, color, "
            "sum(prize*(kol_vo-brak)*smena.cena/100)::numeric(15,2) as s_prize,"};
        // The arguments fill %1 to %5 in order: %2 is the upper bound :data(from+1) and %3 the
        // lower :data(from). arg(filter, name) fills the two lowest markers left, %4 and %5. For
        // example, from = 11 gives "f.d_date<:data12 and f.d_date>=:data11".
        const auto sub = [](const char* what, int from, const char* filter, const char* name) {
            return QStringLiteral(
                       "(select coalesce(sum(%1),0)::numeric(15,2) %5 from accounts_dep.fatigue f where "
                       "f.d_date<:data%2 and f.d_date>=:data%3 and %4),")
                .arg(what)
                .arg(from + 1)
                .arg(from)
                .arg(filter, name);
        };
        perLine << sub("f.cnt*f.price", 1, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=0", "f_sum7")
                << sub("f.cnt*f.price", 3, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=1", "f_sum7_n")
                << sub("f.cnt*f.price", 5, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=0", "f_sum8")
                << sub("f.cnt*f.price", 7, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=1", "f_sum8_n")
                << sub("f.cnt", 11, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=0", "f_sum7h")
                << sub("f.cnt", 13, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=1", "f_sum7h_n")
                << sub("f.cnt", 15, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=0", "f_sum8h")
                << sub("f.cnt", 17, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=1", "f_sum8h_n")
                << sub("f.cnt*f.price", 19, "f.id_o=7777", "f_sum7_all");
        QString last = sub("f.cnt*f.price", 21, "f.id_o=7778", "f_sum8_all");
        // Drops the trailing comma of the last subquery, which comes right before FROM.
        last.chop(1);
        perLine
            << last
            << "from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
               "accounts_dep.vid_oper "
            << "where smena.o_id=oper.id and smena.w_id=s_code::integer and smena.i_id=izdel.id "
            << "and oper.vid=vid_oper.id and smena.data<:data10 and smena.data>=:data9 "
            << "group by fio, marka,vid_oper.vid, oper.naimen, color, smena.w_id "
            << "order by fio, smena.w_id, marka, vid_oper.vid, oper.naimen";
        const QString once = plant.detailedWorkers();
        // "Хоз. раб. (нч.)" takes three tokens. Worker 21's night work of kind 7777 is 3 units at
        // 120 = 360, and 360/1.2 = 300, printed once despite his two lines.
        QCOMPARE(linesWith(once, "Хоз. раб. (нч.)").value(0).mid(3), (QStringList{"3", "360", "300"}));
        // Keeps the layout's statement so it can be put back.
        const QString ours = Form20->w_Report.sql();
        Form20->w_Report.setSqlLines(perLine);
        const QString looked = plant.detailedWorkers();
        // Restored before any check, so a failing comparison does not leave the shared Form20 on
        // the replacement statement.
        Form20->w_Report.setSql(ours);
        QVERIFY(!looked.isEmpty());
        QCOMPARE(once, looked);
    }

    // Workers report: a band per worker id under his name, his auxiliary money added to his pay,
    // the grand totals as summed in SQL.
    void workers() {
        Plant plant;
        const QString text = printed(*Form16, Form16->t_Report);
        QCOMPARE(linesWith(text, "Иванов И.И.").size(), 2);
        QVERIFY(!text.contains("Петров"));
        // Иванов 21: pay 25 and 600 of auxiliary work.
        const QList<QStringList> withAux = linesWith(text, "625.000");
        QCOMPARE(withAux.size(), 1);
        // 625/1.2 = 520.833.
        QCOMPARE(withAux[0], (QStringList{"625.000", "520.833"}));
        const double pay =
            plant.db
                .scalar("select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where "
                        "s.data>='2024-03-01' and s.data<'2024-04-01' and exists (select 1 from "
                        "cmn_contractor.person p where p.s_code::integer=s.w_id)")
                .toDouble();
        // Only kind 7777 counts here, matching what this report adds to pay.
        const double aux = plant.db
                               .scalar("select sum(cnt*price) from accounts_dep.fatigue where "
                                       "d_date>='2024-03-01' and d_date<'2024-04-01' and id_o=7777")
                               .toDouble();
        // The last Хоз.р.: line is the grand total of auxiliary money.
        QCOMPARE(linesWith(text, "Хоз.р.:").last().mid(1),
                 (QStringList{QString::number(aux, 'f', 2), QString::number(aux / 1.2, 'f', 2)}));
        QCOMPARE(
            linesWith(text, "Итого:").last().mid(1),
            (QStringList{QString::number(pay + aux, 'f', 2), QString::number((pay + aux) / 1.2, 'f', 2)}));
    }

    // Product report: good pieces and boxes, colours in words, totals as summed in SQL.
    void products() {
        ProductPlant plant;
        const QString text = printed(*Form17, Form17->t_Report);
        QVERIFY(text.contains("Отчет за период с 01.03.2024 по 01.04.2024"));
        // One group heading over both products of group 50.
        QCOMPARE(linesWith(text, "Кронштейны").size(), 1);
        QCOMPARE(linesWith(text, "(грунт)").size(), 1);
        QCOMPARE(linesWith(text, "(RAL: 1016)").size(), 1);
        const double kolvo = plant.sql("sum(s.kol_vo-s.brak)");
        const double mass = plant.sql("sum(g.massa*(s.kol_vo-s.brak))");
        // value(0) gives an empty list when no Итого: line exists, so the check fails instead of
        // crashing. Mass is rounded with qRound, and 23 good pieces print without decimals.
        QCOMPARE(linesWith(text, "Итого:").value(0).mid(1),
                 (QStringList{QString::number(qRound(mass)), QString::number(kolvo)}));
    }

    // Detailed product report: all pieces made, rejects, boxes and pay, as summed in SQL.
    void detailedProducts() {
        ProductPlant plant;
        const QString text = printed(*Form21, Form21->i_Report);
        QCOMPARE(linesWith(text, "Кронштейны").size(), 1);
        const QStringList total = linesWith(text, "Итого:").value(0).mid(1);
        // The order is rejects (3), mass of all pieces, all pieces (26) and pay of good pieces
        // (28.75). Mass and pay print with two decimals.
        QCOMPARE(total, (QStringList{QString::number(plant.sql("sum(s.brak)")),
                                     QString::number(plant.sql("sum(g.massa*s.kol_vo)"), 'f', 2),
                                     QString::number(plant.sql("sum(s.kol_vo)")),
                                     QString::number(plant.sql("sum((s.kol_vo-s.brak)*s.cena)"), 'f', 2)}));
    }

    void colourText_data() {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("text");
        // Colour 0 gives a single space rather than an empty string.
        QTest::newRow("none") << 0 << " ";
        QTest::newRow("primer") << 1 << " (грунт)";
        // Any code other than 0 and 1 is printed as a RAL number; only 9005 is checked here.
        QTest::newRow("RAL") << 9005 << " (RAL: 9005)";
    }
    void colourText() {
        QFETCH(int, color);
        QFETCH(QString, text);
        QCOMPARE(TForm17::colourText(color), text);
    }

    // Last month of the demo plant: every report runs to several pages, each page names the
    // report again and carries its number, and the grand totals are those summed in SQL.
    void demoPlant() {
        LoggedIn plant;
        plant.db.loadDemoPlant();
        // Moves back to the first day of the current month. For example, on the 17th, addDays(-16)
        // lands on the 1st.
        const QDate to = QDate::currentDate().addDays(1 - QDate::currentDate().day());
        // From the first of the previous month up to the first of this one, exclusive: the last
        // complete month.
        const QDate from = to.addMonths(-1);
        // Every later clause is appended after this " where" clause, so the joins must come before
        // it.
        const QString period = QStringLiteral(" where s.data>='%1' and s.data<'%2'")
                                   .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
        const auto sql = [&](const QString& what, const QString& join = QString()) {
            // coalesce makes an empty sum 0 instead of null.
            return plant.db.scalar("select coalesce(" + what + ",0) from accounts_dep.smena s " + join + period)
                .toDouble();
        };
        const QString byPerson = QStringLiteral(
            " and exists (select 1 from cmn_contractor.person p where p.s_code::integer=s.w_id)");
        const QString product = QStringLiteral(" join cmn_gds_and_srv.gds_and_srv g on g.id=s.i_id");
        // The exists clause relies on the period's where clause coming first, and it limits pay to
        // people found by code.
        const double payByPerson =
            plant.db
                .scalar("select coalesce(sum((s.kol_vo-s.brak)*s.cena),0) from accounts_dep.smena s" + period +
                        byPerson)
                .toDouble();
        const double aux = plant.db
                               .scalar(QStringLiteral("select coalesce(sum(cnt*price),0) from accounts_dep.fatigue "
                                                      "where d_date>='%1' and d_date<'%2'")
                                           .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)))
                               .toDouble();
        // Both sums must be positive, so the totals below cannot pass as zero against zero.
        QVERIFY(payByPerson > 0 && aux > 0);
        const QString total = QString::number(payByPerson + aux, 'f', 2);

        struct Printed {
            const char* name;
            QString text;
            QStringList total;
        };
        // The leading spaces mirror the real titles; pages are trimmed before the prefix check.
        const QString title = QStringLiteral("   Отчет за период");
        const QList<Printed> reports{
            {"workers", printed(*Form16, Form16->t_Report, from, to, title),
             {total, QString::number((payByPerson + aux) / 1.2, 'f', 2)}},
            {"products", printed(*Form17, Form17->t_Report, from, to, title),
             {QString::number(qRound(sql("sum(g.massa*(s.kol_vo-s.brak))", product))),
              QString::number(sql("sum(s.kol_vo-s.brak)"))}},
            {"detailed workers", printed(*Form20, Form20->w_Report, from, to, title),
             {total, QString::number((payByPerson + aux) / 1.2, 'f', 2)}},
            {"detailed products", printed(*Form21, Form21->i_Report, from, to, title),
             {QString::number(sql("sum(s.brak)")), QString::number(sql("sum(g.massa*s.kol_vo)", product), 'f', 2),
              QString::number(sql("sum(s.kol_vo)")), QString::number(sql("sum((s.kol_vo-s.brak)*s.cena)"), 'f', 2)}},
        };
        for (const Printed& r : reports) {
            const QStringList pages = r.text.split('\f', Qt::SkipEmptyParts);
            // A single page would leave the repeated title and the page numbering unchecked; the
            // name shows which report failed.
            QVERIFY2(pages.size() > 1, r.name);
            for (int page = 0; page < pages.size(); ++page) {
                QVERIFY2(pages[page].trimmed().startsWith(QStringLiteral("Отчет за период")), r.name);
                // Page numbers are checked as consecutive from 1.
                QVERIFY2(pages[page].contains(QStringLiteral("Страница %1").arg(page + 1)), r.name);
            }
            QCOMPARE(linesWith(r.text, "Итого:").last().mid(1), r.total);
        }
    }

    // An empty period prints the title, zero totals and the page number.
    void emptyPeriod() {
        // No fixtures are added, so the period has no rows at all.
        LoggedIn plant;
        bindPeriod(Form20->w_Report);
        Form20->w_Report.open();
        Form20->QRLabel1 = QStringLiteral("   Пусто");
        QTemporaryDir dir;
        // Writing must succeed with an empty dataset.
        QVERIFY(Form20->writePdf(dir.filePath("r.pdf")));
        Form20->w_Report.close();
        const QString text = pdfText(dir.filePath("r.pdf"));
        QVERIFY(text.contains("Пусто"));
        // Both the sum and the sum divided by 1.2 print as 0.00.
        QCOMPARE(linesWith(text, "Итого:").value(0).mid(1), (QStringList{"0.00", "0.00"}));
        QVERIFY(text.contains("Страница 1"));
    }
};

QTEST_MAIN(TestReportLayouts)
#include "tst_report_layouts.moc"
