// Spreadsheet exports: workbooks saved into a folder and read back as the office sees them,
// and the messages and results when no workbook can be made, saved or written.
#include "export/SpreadsheetWriter.h"

#include "support/FakeMessages.h"
#include "support/Xlsx.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The four strings are matched exactly against the shown messages: kNoProgram and kNoWorkbook
// appear as texts under the caption "Ошибка", while kBadSheet and kBadCell appear as captions
// whose text comes from cellError.
const QString kNoProgram = QStringLiteral("Невозможно открыть Microsoft Excel.");
const QString kNoWorkbook = QStringLiteral("Ошибка открытия файла Microsoft Excel.");
const QString kBadSheet = QStringLiteral("Ошибочный номер листа Microsoft Excel");
const QString kBadCell = QStringLiteral("Ошибка Microsoft Excel");

// Exports of one test go into a fresh folder (or the path given), as TABEL_EXPORT_DIR.
struct ExportFolder {
    // An empty exportPath points TABEL_EXPORT_DIR at the folder this object owns, so each test
    // starts with a fresh, empty folder. A non-empty path is passed on unchanged, even one that
    // cannot be created.
    explicit ExportFolder(const QString& exportPath = QString()) {
        qputenv("TABEL_EXPORT_DIR", (exportPath.isEmpty() ? dir.path() : exportPath).toUtf8());
    }
    // The variable is cleared so that later tests without an ExportFolder fall back to the
    // temporary folder. The destructor body runs before the dir member is destroyed, so the
    // variable is unset before the folder goes away.
    ~ExportFolder() { qunsetenv("TABEL_EXPORT_DIR"); }
    // Everything in the folder, hidden files included.
    QStringList entries() const {
        // Names are sorted so that a list of expected file names compares directly. Hidden entries
        // are included so that any extra hidden file left by the writer also fails the check.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // As a member, dir is constructed before the constructor body reads dir.path().
    QTemporaryDir dir;
};

// What the message seam recorded, one "caption|text" line per box, error boxes only.
QStringList errorBoxes(const FakeMessages& messages) {
    QStringList out;
    for (const auto& s : messages.shown) {
        // Only entries of kind "show" with the error icon are kept. An information box, such as
        // the second one in noViewerOnTheDesktop, is left out, so tests that need it read
        // messages.shown directly.
        if (s.kind == QLatin1String("show") && s.icon == Messages::Icon::Error)
            out << s.caption + QLatin1Char('|') + s.text;
    }
    return out;
}

// Produces the same "caption|text" form as errorBoxes, so expected and recorded lists compare as
// plain string lists.
QString box(const QString& caption, const QString& text) {
    return caption + QLatin1Char('|') + text;
}

// The order of the arg calls fixes the order sheet, column, row; for example, cellError(1, 3, 7)
// fills in 1, 3 and 7 in that order.
QString cellError(int sheet, int column, int row) {
    return QStringLiteral("Ошибка при записи: лист %1, столбец %2, строка %3")
        .arg(sheet)
        .arg(column)
        .arg(row);
}

} // namespace

// Stands in for the desktop's spreadsheet viewer: notes the files it is asked to open.
class ViewerStandIn : public QObject {
    Q_OBJECT
public:
    // Holds every URL passed to open, in call order; shownInTheViewer expects exactly one, the
    // saved file.
    QList<QUrl> opened;
public slots:
    // The slot is found by name, so it must stay named "open" to match the string given to
    // QDesktopServices::setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

class TestWriter : public QObject {
    Q_OBJECT
private slots:
    // Columns: the text written and the asText flag, then what is read back: stored value, whether
    // it is a number, and its number format.
    void valuesKeepTheirLook_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<QString>("numFmt");
        // The format follows the decimals as written: "12.50" is stored as 12.5 but keeps the
        // format "0.00". In the same way, "40" gets "0" and "-3.125" gets "0.000".
        QTest::newRow("two decimals") << "12.50" << false << "12.5" << true << "0.00";
        // A decimal comma is accepted and gives the same result as a point.
        QTest::newRow("decimal comma") << "12,50" << false << "12.5" << true << "0.00";
        QTest::newRow("whole number") << "40" << false << "40" << true << "0";
        QTest::newRow("negative, three decimals") << "-3.125" << false << "-3.125" << true << "0.000";
        QTest::newRow("below one") << "0.5" << false << "0.5" << true << "0.0";
        // The sign of negative zero is dropped in the value, which is stored as 0, but the two
        // decimals still set the format.
        QTest::newRow("negative zero") << "-0.00" << false << "0" << true << "0.00";
        // Fifteen digits still become a number; the seventeen-digit row below stays text with no
        // format, so none of its digits are lost.
        QTest::newRow("fifteen digits") << "123456789012345" << false << "123456789012345" << true << "0";
        QTest::newRow("more digits than a number keeps")
            << "12345678901234567" << false << "12345678901234567" << false << "";
        // Values such as leading zeros, an exponent, a trailing point or a leading space are kept
        // as written, as text with an empty format, rather than parsed.
        QTest::newRow("leading zeros") << "007" << false << "007" << false << "";
        // With asText the format is "@" and the cell is never numeric, even for "12.50", which
        // keeps its trailing zero.
        QTest::newRow("leading zeros as text") << "007" << true << "007" << false << "@";
        QTest::newRow("number as text") << "12.50" << true << "12.50" << false << "@";
        QTest::newRow("date") << "01.12.2026" << false << "01.12.2026" << false << "";
        QTest::newRow("exponent") << "1e5" << false << "1e5" << false << "";
        QTest::newRow("trailing point") << "12." << false << "12." << false << "";
        QTest::newRow("leading space") << " 12" << false << " 12" << false << "";
        QTest::newRow("Cyrillic name")
            << "Иванов И.И. «Сборка»" << false << "Иванов И.И. «Сборка»" << false << "";
        QTest::newRow("Cyrillic as text") << "Заготовки" << true << "Заготовки" << false << "@";
    }
    // Sheet 1, column 3, row 7 is C7.
    void valuesKeepTheirLook() {
        // Only the inputs are fetched; QTEST reads stored, isNumber and numFmt from the current
        // row.
        QFETCH(QString, value);
        QFETCH(bool, asText);
        ExportFolder folder;
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::C);
        // Every writer call in this file returns 1 on success and -1 on failure.
        QCOMPARE(writer.OpenWorkbook(), 1);
        // The flags after the value are, as these tests use them: asText, fit the column, and
        // bold.
        QCOMPARE(writer.WriteCell(1, 3, 7, value, asText, false, false), 1);
        // SetVisible(true) is what saves the workbook; savedFile() is read only after it.
        QCOMPARE(writer.SetVisible(true), 1);
        QVERIFY(messages.shown.isEmpty());

        const XlsxSheet sheet = readXlsx(writer.savedFile());
        // Exactly one cell is present, so the write touched nothing else.
        QCOMPARE(sheet.cells.keys(), QStringList{"C7"});
        const XlsxCell cell = sheet.cells.value(QStringLiteral("C7"));
        QTEST(cell.value, "stored");
        QTEST(cell.isNumber, "isNumber");
        QTEST(cell.numFmt, "numFmt");
        QVERIFY(!cell.bold);
    }

    // Bold is set or cleared on every write; a second write replaces the cell; an empty value
    // changes nothing, not even the format of the cell it names.
    void boldRewritesAndEmptyValues() {
        ExportFolder folder;
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::B);
        QCOMPARE(writer.OpenWorkbook(), 1);
        // Hiding before any write succeeds and saves nothing; the workbook still accepts writes.
        QCOMPARE(writer.SetVisible(false), 1);
        QCOMPARE(writer.WriteCell(1, 1, 1, "Итого", false, false, true), 1);
        // Rewriting A1 with bold false clears the bold set by the first write.
        QCOMPARE(writer.WriteCell(1, 1, 1, "Итого", false, false, false), 1);
        QCOMPARE(writer.WriteCell(1, 2, 1, "150.00", false, false, true), 1);
        QCOMPARE(writer.WriteCell(1, 1, 2, "старое", true, false, true), 1);
        // Replacing the bold text in A2 with "8" drops both the bold and the text format, so the
        // cell becomes a number with format "0".
        QCOMPARE(writer.WriteCell(1, 1, 2, "8", false, false, false), 1);
        QCOMPARE(writer.WriteCell(1, 3, 1, "сохранено", false, false, false), 1);
        // An empty value with every flag set leaves C1's value, bold and format exactly as they
        // were.
        QCOMPARE(writer.WriteCell(1, 3, 1, "", true, true, true), 1);
        // An empty value aimed at an unused cell creates no cell at all.
        QCOMPARE(writer.WriteCell(1, 4, 4, "", true, true, true), 1);
        QCOMPARE(writer.SetVisible(true), 1);
        QVERIFY(messages.shown.isEmpty());

        const XlsxSheet sheet = readXlsx(writer.savedFile());
        QCOMPARE(sheet.name, QStringLiteral("Лист1"));
        const XlsxCell a1 = sheet.cells.value(QStringLiteral("A1"));
        QCOMPARE(a1.value, QStringLiteral("Итого"));
        QVERIFY(!a1.bold);
        const XlsxCell b1 = sheet.cells.value(QStringLiteral("B1"));
        QVERIFY(b1.bold);
        QVERIFY(b1.isNumber);
        QCOMPARE(b1.numFmt, QStringLiteral("0.00"));
        const XlsxCell a2 = sheet.cells.value(QStringLiteral("A2"));
        QCOMPARE(a2.value, QStringLiteral("8"));
        QVERIFY(a2.isNumber);
        QVERIFY(!a2.bold);
        QCOMPARE(a2.numFmt, QStringLiteral("0"));
        const XlsxCell c1 = sheet.cells.value(QStringLiteral("C1"));
        QCOMPARE(c1.value, QStringLiteral("сохранено"));
        QVERIFY(!c1.bold);
        QCOMPARE(c1.numFmt, QString());
        QVERIFY(!sheet.cells.contains(QStringLiteral("D4")));
        // The four cells are A1, B1, A2 and C1; D4 was never created.
        QCOMPARE(sheet.cells.size(), 4);
        // No write asked for a fit, so no column widths are stored.
        QVERIFY(sheet.columnWidths.isEmpty());
    }

    // A fitted column is as wide as the longest value in it when the fit is asked, whichever
    // call wrote that value; a replaced value no longer counts; other columns keep their width.
    void columnsFitTheirLongestValue() {
        const QString longName = QStringLiteral("Константинопольский Александр Вячеславович");
        const QString longBrand = QStringLiteral("МШЖ-1200/45 ЩИТ");
        ExportFolder folder;
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::C);
        QCOMPARE(writer.OpenWorkbook(), 1);
        // A1 is written without a fit and A2 with one, yet column 1 must fit longName. The fit
        // therefore measures every value in the column at that moment.
        QCOMPARE(writer.WriteCell(1, 1, 1, longName, false, false, true), 1);
        QCOMPARE(writer.WriteCell(1, 1, 2, "Ли", false, true, false), 1);
        // The longest value in column 2 is "1234567.50", 10 characters, which is why the bounds
        // below are 10 to 20.
        QCOMPARE(writer.WriteCell(1, 2, 1, "1234567.50", false, true, false), 1);
        QCOMPARE(writer.WriteCell(1, 2, 2, "3", false, true, false), 1);
        QCOMPARE(writer.WriteCell(1, 3, 1, longBrand, true, true, false), 1);
        QCOMPARE(writer.WriteCell(1, 4, 1, longName, false, true, false), 1);
        // D1 is replaced by "Ким", so the fitted width falls between 3 and 8, and longName no
        // longer counts.
        QCOMPARE(writer.WriteCell(1, 4, 1, "Ким", false, true, false), 1);
        // Column 5 is never asked to fit, so it gets no stored width.
        QCOMPARE(writer.WriteCell(1, 5, 1, longName, false, false, false), 1);
        QCOMPARE(writer.SetVisible(true), 1);

        const XlsxSheet sheet = readXlsx(writer.savedFile());
        // Only columns 1 to 4 asked for a fit.
        QCOMPARE(sheet.columnWidths.size(), 4);
        QVERIFY2(sheet.columnWidths.value(1) >= longName.size(),
                 qPrintable(QString::number(sheet.columnWidths.value(1))));
        // longName has 42 characters, so the width must be at least 42 and below 84.
        QVERIFY(sheet.columnWidths.value(1) < 2 * longName.size());
        QVERIFY(sheet.columnWidths.value(2) >= 10);
        QVERIFY(sheet.columnWidths.value(2) < 20);
        QVERIFY2(sheet.columnWidths.value(3) >= longBrand.size(),
                 qPrintable(QString::number(sheet.columnWidths.value(3))));
        QVERIFY(sheet.columnWidths.value(4) >= 3);
        QVERIFY(sheet.columnWidths.value(4) < 8);
        QVERIFY(!sheet.columnWidths.contains(5));
    }

    // No folder to save into: the two messages of a missing spreadsheet program, -1, and then
    // every cell and the showing report their own failure; nothing is claimed saved.
    void noFolderForTheWorkbook() {
        QTemporaryDir dir;
        // A plain file here makes "not-a-folder/exports" impossible to create, so no workbook can
        // be saved.
        QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ExportFolder folder(blocker.fileName() + QStringLiteral("/exports"));
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::A);

        // A failed open shows two error boxes, in this order, and returns -1.
        QCOMPARE(writer.OpenWorkbook(), -1);
        QCOMPARE(errorBoxes(messages), (QStringList{box("Ошибка", kNoProgram), box("Ошибка", kNoWorkbook)}));
        messages.clear();
        // The four-argument call uses the default flags. With no workbook, the error has the sheet
        // caption even though sheet 1 is valid.
        QCOMPARE(writer.WriteCell(1, 3, 7, "12.50"), -1);
        QCOMPARE(errorBoxes(messages), QStringList{box(kBadSheet, cellError(1, 3, 7))});
        messages.clear();
        // Hiding with no workbook succeeds silently; only showing reports a failure.
        QCOMPARE(writer.SetVisible(false), 1);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(writer.SetVisible(true), -1);
        QCOMPARE(errorBoxes(messages), QStringList{box("Ошибка", kNoWorkbook)});
        // After the failure no saved path is reported.
        QVERIFY(writer.savedFile().isEmpty());
    }

    // The folder goes away while the export runs: showing fails with a message naming the
    // folder, -1, and no file is claimed saved; a second attempt does not pretend either.
    void workbookThatCannotBeSaved() {
        QTemporaryDir dir;
        const QString exports = dir.filePath(QStringLiteral("exports"));
        ExportFolder folder(exports);
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::B);
        QCOMPARE(writer.OpenWorkbook(), 1);
        QCOMPARE(writer.WriteCell(1, 1, 1, "Смена №1", true, true, true), 1);
        // After a write has succeeded, the folder is replaced by a file with the same name, so
        // only the save inside SetVisible can fail.
        QVERIFY(QDir(exports).removeRecursively());
        QFile blocker(exports);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QCOMPARE(writer.SetVisible(true), -1);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(messages.shown[0].icon, Messages::Icon::Error);
        QVERIFY2(
            messages.shown[0].text.startsWith(QStringLiteral("Невозможно сохранить файл Microsoft Excel")),
            qPrintable(messages.shown[0].text));
        // The message text must include the folder path that could not be written.
        QVERIFY(messages.shown[0].text.contains(exports));
        QVERIFY(writer.savedFile().isEmpty());
        messages.clear();
        // After a failed save the workbook is gone, so the next try reports kNoWorkbook rather
        // than repeating the save error.
        QCOMPARE(writer.SetVisible(true), -1);
        QCOMPARE(errorBoxes(messages), QStringList{box("Ошибка", kNoWorkbook)});
    }

    void cellAddressing_data() {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("caption"); // empty: no message
        // Only sheet 1 exists, so sheets 2 and 0 get the sheet caption.
        QTest::newRow("second sheet") << 2 << 3 << 7 << "x" << -1 << kBadSheet;
        QTest::newRow("sheet zero") << 0 << 1 << 1 << "x" << -1 << kBadSheet;
        QTest::newRow("column zero") << 1 << 0 << 5 << "x" << -1 << kBadCell;
        QTest::newRow("row zero") << 1 << 5 << 0 << "x" << -1 << kBadCell;
        // Row 1048577 is rejected, while row 1048576 and column 16384 are accepted in the "last
        // cell" row below.
        QTest::newRow("past the last row") << 1 << 1 << 1048577 << "x" << -1 << kBadCell;
        QTest::newRow("past the last column") << 1 << 16385 << 1 << "x" << -1 << kBadCell;
        // A value of 32768 characters is rejected, while 32767 is accepted in the next row.
        QTest::newRow("longer than a cell holds")
            << 1 << 2 << 2 << QString(32768, QChar(0x044F)) << -1 << kBadCell;
        QTest::newRow("as long as a cell holds") << 1 << 2 << 2 << QString(32767, QChar(0x044F)) << 1 << "";
        QTest::newRow("last cell of the sheet") << 1 << 16384 << 1048576 << "x" << 1 << "";
        // An empty value returns 1 with no message even at an invalid address, so emptiness is
        // checked before the address.
        QTest::newRow("empty value, bad address") << 2 << 0 << 0 << "" << 1 << "";
    }
    // Errors are reported with sheet, column and row in that order; the export goes on and the
    // next cell is written.
    void cellAddressing() {
        QFETCH(int, sheet);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        ExportFolder folder;
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::C);
        QCOMPARE(writer.OpenWorkbook(), 1);

        // The call is made with asText false, fit true and bold true.
        QTEST(writer.WriteCell(sheet, column, row, value, false, true, true), "result");
        QCOMPARE(errorBoxes(messages), caption.isEmpty()
                                           ? QStringList()
                                           : QStringList{box(caption, cellError(sheet, column, row))});
        // The writer stays usable after a failed write.
        QCOMPARE(writer.WriteCell(1, 1, 1, "дальше", false, false, false), 1);
        QCOMPARE(writer.SetVisible(true), 1);
        const XlsxSheet read = readXlsx(writer.savedFile());
        QCOMPARE(read.cells.value(QStringLiteral("A1")).value, QStringLiteral("дальше"));
        // The expected count is 2 only when the first write succeeded with a non-empty value. For
        // "empty value, bad address", caption is empty but value is too, so only A1 is counted.
        QCOMPARE(read.cells.size(), caption.isEmpty() && !value.isEmpty() ? 2 : 1);
    }

    // Each export is a new workbook in a file of its own, named after its title; nothing else is
    // left in the folder. Showing it again saves nothing new.
    void twoExportsInARow() {
        ExportFolder folder;
        FakeMessages messages;
        // shared gives one instance per variant: the same object for A twice and a different one
        // for B.
        SpreadsheetWriter& writer = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::A);
        QCOMPARE(&writer, &SpreadsheetWriter::shared(SpreadsheetWriter::Variant::A));
        QVERIFY(&writer != &SpreadsheetWriter::shared(SpreadsheetWriter::Variant::B));

        // The title contains "/" and ":", which become "_" in the file name, as the pattern below
        // expects: "Свод 01_2026_ цех".
        writer.setTitle(QStringLiteral("Свод 01/2026: цех"));
        QCOMPARE(writer.OpenWorkbook(), 1);
        QCOMPARE(writer.WriteCell(1, 1, 1, "12.50"), 1);
        QCOMPARE(writer.SetVisible(true), 1);
        // The path is captured now because the next OpenWorkbook starts a new workbook.
        const QString first = writer.savedFile();
        writer.setTitle(QStringLiteral("Цены"));
        QCOMPARE(writer.OpenWorkbook(), 1);
        QCOMPARE(writer.WriteCell(1, 2, 2, "Кронштейн"), 1);
        QCOMPARE(writer.SetVisible(true), 1);
        const QString second = writer.savedFile();
        // Showing an unchanged workbook again returns 1 and keeps the same path; no new file
        // appears.
        QCOMPARE(writer.SetVisible(true), 1);
        QCOMPARE(writer.savedFile(), second);
        QVERIFY(messages.shown.isEmpty());

        // The pattern is a space, a date as four digits, two and two, a space, a time as three
        // two-digit groups joined by hyphens, then ".xlsx".
        const QString stamp = QStringLiteral(" \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.xlsx$");
        QVERIFY2(
            QRegularExpression("^Свод 01_2026_ цех" + stamp).match(QFileInfo(first).fileName()).hasMatch(),
            qPrintable(first));
        QVERIFY2(QRegularExpression("^Цены" + stamp).match(QFileInfo(second).fileName()).hasMatch(),
                 qPrintable(second));
        QCOMPARE(QFileInfo(first).absolutePath(), QDir(folder.dir.path()).absolutePath());
        // The folder holds exactly the two workbooks, and nothing else.
        QCOMPARE(folder.entries(), (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()}));

        // "12.50" with the default flags became a bold-free number with format "0.00", so the
        // defaults mean neither text nor bold.
        const XlsxCell price = readXlsx(first).cells.value(QStringLiteral("A1"));
        QVERIFY(price.isNumber);
        QCOMPARE(price.numFmt, QStringLiteral("0.00"));
        QVERIFY(!price.bold);
        const XlsxSheet again = readXlsx(second);
        // The second workbook holds only B2; nothing carries over from the first.
        QCOMPARE(again.cells.keys(), QStringList{"B2"});
    }

    // Exports started within one second under one title do not overwrite each other; a workbook
    // that is dropped (a new one opened, or the writer gone) leaves no file behind.
    void sameTitleSameSecondAndDroppedWorkbooks() {
        ExportFolder folder;
        FakeMessages messages;
        QStringList saved;
        for (int i = 0; i < 3; ++i) {
            // Each writer is destroyed at the end of its iteration, after saving, and its file
            // stays. All three share one title within the same second.
            SpreadsheetWriter writer(SpreadsheetWriter::Variant::C);
            writer.setTitle(QStringLiteral("Табель"));
            QCOMPARE(writer.OpenWorkbook(), 1);
            QCOMPARE(writer.WriteCell(1, 1, 1, QString::number(i), true, false, false), 1);
            QCOMPARE(writer.SetVisible(true), 1);
            saved << writer.savedFile();
        }
        {
            SpreadsheetWriter dropped(SpreadsheetWriter::Variant::C);
            QCOMPARE(dropped.OpenWorkbook(), 1);
            QCOMPARE(dropped.WriteCell(1, 1, 1, "брошено"), 1);
            // Opening again drops the first unsaved workbook; leaving the block then drops the
            // second. Neither may leave a file.
            QCOMPARE(dropped.OpenWorkbook(), 1);
            QCOMPARE(dropped.WriteCell(1, 1, 1, "тоже"), 1);
        }
        QVERIFY(messages.shown.isEmpty());
        // Only the three saved workbooks are in the folder, each with its own name and content.
        QCOMPARE(folder.entries().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(readXlsx(saved[i]).cells.value(QStringLiteral("A1")).value, QString::number(i));
    }

    // Without an export folder the workbook is saved in the temporary folder and the desktop's
    // viewer is asked to open exactly that file.
    void shownInTheViewer() {
        QTemporaryDir tmp;
        // The old TMPDIR is kept so it can be restored for the tests that follow.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        ViewerStandIn viewer;
        // file: URLs go to viewer.open instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::B);
        writer.setTitle(QStringLiteral("Табель по сменам"));
        QCOMPARE(writer.OpenWorkbook(), 1);
        QCOMPARE(writer.WriteCell(1, 1, 1, "Смена №1", true, true, true), 1);
        // The result is stored so that the handler and TMPDIR are restored before any QCOMPARE can
        // end the test early.
        const int shown = writer.SetVisible(true);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("TMPDIR", oldTmp);

        QCOMPARE(shown, 1);
        QVERIFY(messages.shown.isEmpty());
        // The trailing slash requires the file to be inside tmp, not merely in a sibling path that
        // shares the same prefix.
        QVERIFY(writer.savedFile().startsWith(tmp.path() + QLatin1Char('/')));
        // Exactly one open request is expected, for the saved file and nothing else.
        QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(writer.savedFile())});
        QCOMPARE(readXlsx(writer.savedFile()).cells.value(QStringLiteral("A1")).value,
                 QStringLiteral("Смена №1"));
    }

    // A desktop without a spreadsheet viewer (the offscreen platform has none): the user is told
    // so and where the workbook was saved, and the export is not reported as done.
    void noViewerOnTheDesktop() {
        // The test is skipped on any other platform.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("needs the offscreen platform, which opens no files");
        QTemporaryDir tmp;
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        FakeMessages messages;
        SpreadsheetWriter writer(SpreadsheetWriter::Variant::A);
        QCOMPARE(writer.OpenWorkbook(), 1);
        QCOMPARE(writer.WriteCell(1, 1, 1, "Цена"), 1);
        // As above, the result is stored and TMPDIR restored before anything is checked.
        const int shown = writer.SetVisible(true);
        qputenv("TMPDIR", oldTmp);

        QCOMPARE(shown, -1);
        // A single error box is followed by an information box, which errorBoxes leaves out.
        QCOMPARE(errorBoxes(messages), QStringList{box("Ошибка", kNoProgram)});
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[1].icon, Messages::Icon::Information);
        // The workbook was still saved, and the information text names its path.
        QVERIFY(QFile::exists(writer.savedFile()));
        QVERIFY(messages.shown[1].text.contains(writer.savedFile()));
    }
};

// QTEST_MAIN creates the application object and runs each private slot; the moc include supplies
// the meta-objects for both Q_OBJECT classes defined in this .cpp file.
QTEST_MAIN(TestWriter)
#include "tst_writer.moc"
