// tabel-batch run as a scheduled job would run it, against the test database: its files are
// the ones the windows write for the same month, its check sees a cell changed behind the
// program's back, and its exit codes tell bad arguments from a database that is not there.
#include "batch/BatchRequest.h"
#include "reports/Unit18.h"
#include "support/LoggedIn.h"
#include "support/Xlsx.h"
#include "timesheets/PeriodLists.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "timesheets/Unit31.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Holds the outcome of one batch run. code stays -1 when the process timed out or did not exit
// normally, and log is stderr followed by stdout.
struct Ran {
    int code = -1;
    QString log;
};

// The batch executable's path comes from the TABEL_BATCH macro, and the login code is passed
// through TABEL_CODE rather than the command line.
Ran batch(const QStringList& args, const QString& code = QStringLiteral("53172640")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TABEL_CODE"), code);
    // fromWindow sets TABEL_EXPORT_DIR in this process. Removing it here keeps that value from
    // leaking into the child's environment.
    env.remove(QStringLiteral("TABEL_EXPORT_DIR"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TABEL_BATCH), args);
    // The wait is up to 300000 ms (5 minutes). On timeout a default Ran is returned, with code -1
    // and an empty log.
    if (!p.waitForFinished(300000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())};
}

// Runs pdftotext with -layout, writing the text to stdout ("-"). PDFs are then compared by their
// text rather than their bytes. If the tool cannot run, the result is an empty string.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each cell becomes "ref=value", with "#" appended for numbers. Sorting makes the list independent
// of the map's iteration order, so two files compare cell for cell.
QStringList cellsOf(const QString& path) {
    QStringList out;
    const XlsxSheet sheet = readXlsx(path);
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it)
        out << it.key() + QLatin1Char('=') + it.value().value + (it.value().isNumber ? "#" : "");
    out.sort();
    return out;
}

// The demo plant: last month has every kind of record.
struct Plant : LoggedIn {
    QDate first;
    QStringList connection;
    Plant() {
        db.loadDemoPlant();
        // Gives the first day of the previous month. For example, on 17 May 2024, addDays(-16)
        // gives 1 May, and addMonths(-1) gives 1 April 2024.
        first = QDate::currentDate().addDays(1 - QDate::currentDate().day()).addMonths(-1);
        // These are the database connection arguments appended to every batch command.
        connection = db.programArgs();
    }
    QStringList month() const {
        return {QStringLiteral("--month"), QString::number(first.month()), QStringLiteral("--year"),
                QString::number(first.year())};
    }
};

} // namespace

class TestBatch : public QObject {
    Q_OBJECT
private slots:
    // month-end writes every file; its workbooks, the workers report and the printed month
    // are those the windows make for the same month.
    void monthEndWritesWhatTheWindowsWrite() {
        Plant plant;
        QTemporaryDir out;
        // The output folder is passed with --out. The connection arguments come last, after the
        // command and its options.
        const Ran ran = batch(QStringList{"month-end"} + plant.month() + QStringList{"--out", out.path()} +
                              plant.connection);
        QVERIFY2(ran.code == 0, qPrintable(ran.log));
        const QString stamp = plant.first.toString("yyyy-MM");
        QStringList expected;
        // The expected names are kind-yyyy-MM with .xlsx for exports and .pdf for reports, plus
        // one timesheet PDF.
        for (const QString& k : BatchArgs::exportKinds())
            expected << k + "-" + stamp + ".xlsx";
        for (const QString& k : BatchArgs::reportKinds())
            expected << k + "-" + stamp + ".pdf";
        expected << "timesheet-" + stamp + ".pdf";
        expected.sort();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), expected);
        // Each file's full path must appear in the log followed by a tab.
        for (const QString& file : expected) // one summary line per file
            QVERIFY2(ran.log.contains(QDir(out.path()).filePath(file) + "\t"), qPrintable(file));
        // month-end also runs the check, which must find the timesheet matching the records.
        QVERIFY(ran.log.contains("Табель совпадает с записями."));

        // The exports as each window writes them for the same month, cell for cell.
        QTemporaryDir windowOut;
        // Points the window's export at a fresh temporary folder, opens the window, and reads back
        // the single workbook it wrote. If there is none, or more than one, it returns {"none"},
        // so the comparison fails visibly.
        const auto fromWindow = [&](const std::function<void()>& open) {
            QTemporaryDir folder;
            qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
            open();
            qunsetenv("TABEL_EXPORT_DIR");
            const QStringList made = QDir(folder.path()).entryList({"*.xlsx"});
            return made.size() == 1 ? cellsOf(QDir(folder.path()).filePath(made.first())) : QStringList{"none"};
        };
        // Queues a step that runs once the window's dialog is shown: it fills the years, picks the
        // month by index (month − 1), rereads and clicks the Excel button. The step must be queued
        // before the window is opened.
        const auto inMonth = [&](QComboBox* months, QComboBox* years, const std::function<void()>& reread,
                                 QPushButton* excel) {
            plant.user.steps << [=, &plant](QDialog*) {
                PeriodLists::fillYears(years, plant.first.year());
                months->setCurrentIndex(plant.first.month() - 1);
                reread();
                excel->click();
            };
        };
        const auto batchFile = [&](const QString& kind) {
            return cellsOf(QDir(out.path()).filePath(kind + "-" + stamp + ".xlsx"));
        };
        QCOMPARE(batchFile("payroll"), fromWindow([&] {
                     inMonth(Form30->ComboBox1, Form30->DBLookupComboBox1, [] { Form30->SelectMonth(); },
                             Form30->Button2);
                     Form30->openFromMenu(nullptr);
                 }));
        QCOMPARE(batchFile("piecework"), fromWindow([&] {
                     inMonth(Form27->ComboBox1, Form27->DBLookupComboBox1, [] { Form27->SelectMonth(); },
                             Form27->Button3);
                     Form27->openForMode(nullptr, TForm27::PieceWork);
                 }));
        QCOMPARE(batchFile("groups-average-rate"), fromWindow([&] {
                     inMonth(Form31->ComboBox1, Form31->DBLookupComboBox1, [] { Form31->SelectMonth(); },
                             Form31->Button2);
                     Form31->openForMode(nullptr, TForm31::AveragePieceRate);
                 }));
        QCOMPARE(batchFile("hours-by-shift"), fromWindow([&] {
                     plant.user.steps << [](QDialog*) { Form19->Button2->click(); };
                     Form19->openFromMenu(nullptr, plant.first);
                 }));
        QCOMPARE(batchFile("production"), fromWindow([&] {
                     plant.user.steps << [&](QDialog*) {
                         Form18->DTPicker1->setDate(plant.first);
                         // The period ends on the first day of the next month, the same bounds the
                         // batch uses.
                         Form18->DTPicker2->setDate(plant.first.addMonths(1));
                         Form18->Button6->click();
                     };
                     Form18->openFromMenu(nullptr);
                 }));

        // The printed month as the hours timesheet's "Печать" writes it.
        const QString month = windowOut.filePath("timesheet.pdf");
        // Redirects "Печать" to a file. It is reset right after, so later prints are not written
        // there.
        Form19->setPrintFile(month);
        plant.user.steps << [](QDialog*) { Form19->Button4->click(); };
        Form19->openFromMenu(nullptr, plant.first);
        Form19->setPrintFile(QString());
        // This check makes sure the PDF has text, so that two empty extractions cannot compare
        // equal.
        QVERIFY(pdfText(month).contains(QStringLiteral(" г.")));
        QCOMPARE(pdfText(QDir(out.path()).filePath("timesheet-" + stamp + ".pdf")), pdfText(month));

        // The workers report printed from the reports window for the same period.
        const QString pdf = windowOut.filePath("workers.pdf");
        // The workers report is redirected to a file in the same way and reset after printing.
        Form18->setReportFile(pdf);
        plant.user.steps << [&](QDialog*) {
            Form18->DTPicker1->setDate(plant.first);
            Form18->DTPicker2->setDate(plant.first.addMonths(1));
            Form18->Button4->click();
        };
        Form18->openFromMenu(nullptr);
        Form18->setReportFile(QString());
        const QString printed = pdfText(pdf);
        QVERIFY(printed.contains("Отчет по рабочим"));
        QCOMPARE(pdfText(QDir(out.path()).filePath("workers-" + stamp + ".pdf")), printed);
    }

    // A cell changed behind the program's back: check names it and exits 1; after rebuild the
    // month is clean again.
    void checkAndRebuild() {
        Plant plant;
        // Rebuild and then check first, so the month starts clean before a cell is changed by
        // hand.
        QCOMPARE(batch(QStringList{"rebuild"} + plant.month() + plant.connection).code, 0);
        QCOMPARE(batch(QStringList{"check"} + plant.month() + plant.connection).code, 0);
        // Picks the lowest worker id that has a shift 1 row in the month.
        const int worker = plant.db
                               .scalar(QStringLiteral("select w_id from accounts_dep.h_tabel where smena=1 and "
                                                      "month=%1 and year=%2 order by w_id limit 1")
                                           .arg(plant.first.month())
                                           .arg(plant.first.year()))
                               .toInt();
        // Writes 77 into day 3 directly in the table, bypassing the program.
        plant.db.exec(QStringLiteral("update accounts_dep.h_tabel set d3=77 where smena=1 and w_id=%1 and month=%2 "
                                     "and year=%3")
                          .arg(worker)
                          .arg(plant.first.month())
                          .arg(plant.first.year()));
        const Ran found = batch(QStringList{"check"} + plant.month() + plant.connection);
        QCOMPARE(found.code, 1);
        // The mismatch line holds the worker id, "смена 1", the day and the value found, separated
        // by tabs.
        QVERIFY2(found.log.contains(QStringLiteral("%1\tсмена 1\t3\t77\t").arg(worker)), qPrintable(found.log));
        QVERIFY(found.log.contains("Расхождений: 1"));
        // The rebuild with --shifts must restore the cell, so the check exits 0 again.
        QCOMPARE(batch(QStringList{"rebuild", "--shifts"} + plant.month() + plant.connection).code, 0);
        QCOMPARE(batch(QStringList{"check"} + plant.month() + plant.connection).code, 0);
    }

    // Bad arguments are found before any connection (the server given is not there: a
    // connection would exit 3); a server that is not there exits 3; codes are checked.
    void exitCodes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("says");
        // Port 1 on localhost has no server. Rows that exit 2 therefore show the argument or code
        // error was reported without connecting, since a connection would give 3.
        const QStringList nowhere{"vesk_erp", "127.0.0.1:1"};
        QTest::newRow("unknown command") << QStringList{"close-month"} + nowhere << "53172640" << 2
                                         << "Неизвестная команда";
        QTest::newRow("month 13") << QStringList{"check", "--month", "13", "--year", "2024"} + nowhere << "53172640"
                                  << 2 << "от 1 до 12";
        QTest::newRow("31.02.2024") << QStringList{"report", "workers", "--from", "31.02.2024", "--to", "01.03.2024",
                                                   "--out", "/tmp/r.pdf"} + nowhere
                                    << "53172640" << 2 << "не дата";
        // The folder named in --out does not exist, which is reported before connecting.
        QTest::newRow("missing --out folder")
            << QStringList{"export", "payroll", "--month", "3", "--year", "2024", "--out", "/no/such/folder/p.xlsx"} +
                   nowhere
            << "53172640" << 2 << "Папки";
        // An unknown login code exits 2, like bad arguments.
        QTest::newRow("wrong code") << QStringList{"check", "--month", "3", "--year", "2024"} + nowhere << "1234"
                                    << 2 << "неверные данные";
        // The planning office code is refused for rebuild before any connection.
        QTest::newRow("planning office rebuilds")
            << QStringList{"rebuild", "--month", "3", "--year", "2024"} + nowhere << "plnfin" << 2 << "не разрешена";
        // Here the arguments and code are valid for a read, so a connection is attempted, and its
        // failure gives exit 3.
        QTest::newRow("server not there") << QStringList{"check", "--month", "3", "--year", "2024"} + nowhere
                                          << "plnfin" << 3 << "Подключение к БД отсутсвует";
    }
    void exitCodes() {
        QFETCH(QStringList, args);
        QFETCH(QString, code);
        QFETCH(int, exit);
        QFETCH(QString, says);
        const Ran ran = batch(args, code);
        QCOMPARE(ran.code, exit);
        QVERIFY2(ran.log.contains(says), qPrintable(ran.log));
    }

    // The planning office may read: a report of finished goods with its code.
    void planningOfficeReads() {
        Plant plant;
        QTemporaryDir out;
        const QString pdf = out.filePath("products.pdf");
        // The products report uses the same from/to month bounds and runs with the planning office
        // code.
        const Ran ran = batch(QStringList{"report", "products", "--kind", "finished", "--from",
                                          plant.first.toString("dd.MM.yyyy"), "--to",
                                          plant.first.addMonths(1).toString("dd.MM.yyyy"), "--out", pdf} +
                                  plant.connection,
                              "plnfin");
        QVERIFY2(ran.code == 0, qPrintable(ran.log));
        const QString text = pdfText(pdf);
        // The "finished" kind must list finished goods only, without blanks.
        QVERIFY(text.contains("Готовая продукция") && !text.contains("Заготовки"));
    }

    void help() {
        // --help needs no code or connection and exits 0, printing the help in both Russian and
        // English along with the exit codes.
        const Ran ran = batch({"--help"});
        QCOMPARE(ran.code, 0);
        QVERIFY(ran.log.contains("Команды:") && ran.log.contains("Commands:") && ran.log.contains("Exit codes"));
    }
};

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
