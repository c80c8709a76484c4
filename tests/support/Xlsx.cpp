/*
 * Reads a workbook by running the Python script named by TABEL_XLSX_READER on it and turning the
 * JSON it prints into an XlsxSheet. The output must be an object with "sheet", a "cells" object
 * keyed by cell reference and a "columnWidths" object keyed by column number. A failure to run or
 * parse is reported through QTest::qFail and gives an empty sheet; the calling test is marked
 * failed but goes on.
 */
#include "Xlsx.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Records a failure in the running test. Unlike QFAIL it does not return from the caller, hence
// the explicit return after each call.
void failTest(const QString& why) {
    QTest::qFail(qPrintable(QStringLiteral("readXlsx: ") + why), __FILE__, __LINE__);
}

} // namespace

XlsxSheet readXlsx(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("python3"), {QStringLiteral(TABEL_XLSX_READER), path});
    // Waits up to a minute; a script that cannot start, crashes or exits nonzero fails the test
    // with Qt's error string and the script's stderr.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        failTest(path + QStringLiteral(" not readable: ") + reader.errorString() + QLatin1Char(' ') +
                 QString::fromUtf8(reader.readAllStandardError()).trimmed());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reader.readAllStandardOutput(), &parseError);
    // Anything but a JSON object, empty output included, counts as unreadable.
    if (!doc.isObject()) {
        failTest(path + QStringLiteral(": reader output is not JSON: ") + parseError.errorString());
        return {};
    }

    XlsxSheet sheet;
    const QJsonObject root = doc.object();
    sheet.name = root.value(QStringLiteral("sheet")).toString();
    const QJsonObject cells = root.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        XlsxCell cell;
        // A missing key reads as an empty string or as false.
        cell.value = c.value(QStringLiteral("value")).toString();
        cell.isNumber = c.value(QStringLiteral("isNumber")).toBool();
        cell.bold = c.value(QStringLiteral("bold")).toBool();
        cell.numFmt = c.value(QStringLiteral("numFmt")).toString();
        sheet.cells.insert(it.key(), cell);
    }
    const QJsonObject widths = root.value(QStringLiteral("columnWidths")).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet.columnWidths.insert(it.key().toInt(), it.value().toDouble());
    return sheet;
}
