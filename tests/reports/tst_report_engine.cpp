// The banded report engine on its own: which bands go on which page, in what order, and that
// the PDF it writes reads back as laid out.
#include "reports/ReportEngine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

ReportBand line(const QString& text, double height = 5) {
    return ReportBand{height, {ReportCell{0, 120, text}}};
}

// Products by group: a heading per group, a line per product, the group's count after it.
BandedReport groupedReport(const QStringList& groupOfRow) {
    BandedReport r;
    r.rowCount = int(groupOfRow.size());
    r.reportHeader = [] { return line("Сводка", 10); };
    r.pageHeader = [] { return line("Марка"); };
    r.continuationHeader = [] { return line("Сводка (дальше)"); };
    r.groups << ReportGroup{
        [groupOfRow](int row) { return QVariant(groupOfRow[row]); },
        [groupOfRow](int first) { return line("Группа " + groupOfRow[first]); },
        [](int first, int last) { return line(QStringLiteral("Всего %1").arg(last - first + 1)); }};
    r.detail = [](int row) { return line(QStringLiteral("Строка %1").arg(row)); };
    r.reportFooter = [] { return line("Итого"); };
    r.pageFooter = [](int page) { return line(QStringLiteral("Страница %1").arg(page)); };
    return r;
}

QStringList texts(const QVector<PlacedBand>& page) {
    QStringList out;
    for (const PlacedBand& b : page)
        out << b.band.cells.value(0).text;
    return out;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    // Report heading once, group heading and footer around each run of one key, report footer
    // last, the page footer at the foot of the page.
    void bandOrder() {
        const auto pages = groupedReport({"А", "А", "Б"}).pages();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(texts(pages[0]),
                 (QStringList{"Марка", "Сводка", "Группа А", "Строка 0", "Строка 1", "Всего 2", "Группа Б",
                              "Строка 2", "Всего 1", "Итого", "Страница 1"}));
        // A4 portrait: 277 mm inside the margins, the footer's 5 mm at the bottom.
        QCOMPARE(pages[0].last().top, 272.0);
    }

    // Lines that do not fit go on to the next page under the page heading again and the
    // continuation heading; the report heading stays on the first page; every page has its number.
    void pageBreaks() {
        QStringList groups;
        for (int i = 0; i < 60; ++i)
            groups << (i < 30 ? "А" : "Б");
        const auto pages = groupedReport(groups).pages();
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            const QStringList t = texts(pages[p]);
            QCOMPARE(t.first(), QStringLiteral("Марка"));
            QCOMPARE(t.at(1), p == 0 ? QStringLiteral("Сводка") : QStringLiteral("Сводка (дальше)"));
            QCOMPARE(t.last(), QStringLiteral("Страница %1").arg(p + 1));
            QCOMPARE(t.count("Сводка"), p == 0 ? 1 : 0);
            for (const PlacedBand& b : pages[p]) // nothing runs into the footer
                QVERIFY(b.top + b.band.height <= 277.0 + 1e-6);
        }
        int lines = 0;
        for (const auto& page : pages)
            lines += int(texts(page).filter("Строка").size());
        QCOMPARE(lines, 60);
        QCOMPARE(texts(pages[1]).at(texts(pages[1]).size() - 2), QStringLiteral("Итого"));
    }

    // An empty report still has its page with the headings and the number.
    void emptyReport() {
        const auto pages = groupedReport({}).pages();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(texts(pages[0]), (QStringList{"Марка", "Сводка", "Итого", "Страница 1"}));
    }

    // The PDF holds the text as laid out, page by page.
    void pdfText() {
        QStringList groups;
        for (int i = 0; i < 60; ++i)
            groups << "А";
        BandedReport r = groupedReport(groups);
        QTemporaryDir folder;
        const QString path = folder.filePath("r.pdf");
        QVERIFY(r.writePdf(path));
        QProcess p;
        p.start("pdftotext", {"-layout", path, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QStringList pages =
            QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains("Строка 0") && pages[0].contains("Страница 1"));
        QVERIFY(pages[1].contains("Строка 59") && pages[1].contains("Страница 2") &&
                pages[1].contains("Марка"));
        QVERIFY(!r.writePdf("/nonexistent-folder/r.pdf"));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
