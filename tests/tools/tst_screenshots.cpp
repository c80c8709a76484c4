// The README's pictures are taken by a program run on the demo plant; when a window changes
// so that the tour through the windows no longer works (a window that opens unasked, a message
// box on the way), the run must fail instead of leaving pictures of a broken program behind.
#include "support/TestDatabase.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

struct Ran {
    int code = -1;
    QString log;
};

Ran screenshots(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TABEL_SCREENSHOTS), args);
    if (!p.waitForFinished(300000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())};
}

// Distinct colours in a picture: a window drawn with text and filled grids has hundreds, a
// picture of nothing (a window grabbed before it painted) a handful.
int colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    // Every window of the tour photographed at its own size, each picture drawn.
    void picturesOfTheDemoPlant() {
        TestDatabase db;
        db.loadDemoPlant();
        QTemporaryDir out;
        const Ran ran = screenshots(db.programArgs() << out.path());
        QVERIFY2(ran.code == 0, qPrintable(ran.log));

        const QMap<QString, QSize> expected{
            {"journal.png", {1180, 640}},          {"shift-record.png", {1000, 270}},
            {"timesheet-hours.png", {1280, 600}},  {"timesheet-piecework.png", {1240, 640}},
            {"reports.png", {}},                   {"report-preview.png", {900, 1100}},
        };
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), QStringList(expected.keys()));
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QString file = QDir(out.path()).filePath(it.key());
            QVERIFY2(ran.log.contains(file), qPrintable(it.key())); // the files written are listed
            const QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(it.key()));
            if (it.value().isValid()) QCOMPARE(image.size(), it.value());
            QVERIFY2(colours(image) > 50, qPrintable(it.key()));
        }
    }

    // A run that cannot take its pictures says so in its exit code and writes none.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("no arguments") << QStringList{} << 2;
        QTest::newRow("folder missing") << QStringList{"vesk_erp", "127.0.0.1:1"} << 2;
        QTest::newRow("database not there") << QStringList{"vesk_erp", "127.0.0.1:1", "OUT"} << 1;
        QTest::newRow("plant without shift records") << QStringList{"DB", "OUT"} << 1;
    }
    void refusals() {
        QFETCH(QStringList, args);
        QTemporaryDir out;
        args.replaceInStrings("OUT", out.path());
        std::optional<TestDatabase> db;
        if (!args.isEmpty() && args.first() == "DB") {
            db.emplace();
            args = db->programArgs() + args.mid(1);
        }
        const Ran ran = screenshots(args);
        QTEST(ran.code, "code");
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
