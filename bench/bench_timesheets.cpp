// The monthly timesheets on a plant of realistic size: what the office waits for when it opens
// a timesheet (its queries read), exports it to a workbook, or prints the month to PDF.
//   bench_timesheets DATABASE HOST:PORT YEAR MONTH
#include "BenchSupport.h"
#include "app/Startup.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reports/Unit15.h"
#include "timesheets/TimesheetPeriod.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "timesheets/Unit31.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Nobody sits at the benchmark: messages are printed, each window runs what the benchmark asks.
class Bench : public Messages::Sink {
public:
    // Every message's text goes to standard error instead of waiting for a click.
    void show(const QString& text, const QString&, Messages::Icon) override { report(text); }
    // Every question is answered yes, so confirmations never stop a run.
    bool ask(const QString&, const QString&) override { return true; }
    void standardError(const QString& text) override { report(text); }
    // Runs the action queued for this dialog in place of its modal loop. take removes the action,
    // so a later modal run of the same dialog does nothing; 0 is returned either way.
    int execModal(QDialog* dialog) override {
        if (inWindow.contains(dialog)) inWindow.take(dialog)();
        return 0;
    }
    static void report(const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    // Actions by dialog, queued just before each window is opened so that its modal run finds the
    // measurements to take.
    QHash<QDialog*, std::function<void()>> inWindow;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_timesheets DATABASE HOST:PORT YEAR MONTH\n");
        return 2;
    }
    QTemporaryDir exports;
    // Exports go to a temporary directory, which QTemporaryDir removes when main returns.
    qputenv("TABEL_EXPORT_DIR", exports.path().toUtf8());
    Bench user;
    // Installed before the journal exists, so every message from start-up on reaches this sink.
    Messages::setSink(&user);
    TForm1 journal({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    // Exit code 1 when the connection failed (termination was requested) or no login window came
    // up.
    if (Termination::requested() || !Form23) return 1;
    Startup::createWindows();
    // Types the full-access code and presses Вход: the journal gets full rights, its modal run
    // returns at once because no action is queued for it, and the login window is accepted.
    Form23->Edit1->setText(QStringLiteral("53172640"));
    Form23->Button1->click();
    const int year = QString::fromLocal8Bit(argv[3]).toInt();
    const int month = QString::fromLocal8Bit(argv[4]).toInt();
    QTextStream out(stdout);
    // Prints one measurement with one decimal; the target is printed beside it, not checked.
    const auto line = [&out](const QString& what, double ms, int target) {
        out << QStringLiteral("  %1: %2 ms (target: under %3 ms)\n").arg(what).arg(ms, 0, 'f', 1).arg(target);
        out.flush();
    };
    out << QStringLiteral("timesheets of %1.%2 (medians of 5 runs; exports and PDF of 3)\n")
               .arg(month)
               .arg(year);

    // Hours by shift: its three pages, the export, the printed month.
    user.inWindow.insert(Form19, [&] {
        // The run counts match the header line: five for openings and queries, three for exports
        // and the PDF.
        line(QStringLiteral("hours by shift, opening (three pages)"), timed(5, [] { Form19->selectMonth(); }),
             300);
        line(QStringLiteral("hours by shift, export"), timed(3, [] { Form19->Button2Click(); }), 1000);
    });
    // The action queued above runs inside this call, with the window opened on the 15th of the
    // month.
    Form19->openFromMenu(nullptr, QDate(year, month, 15));
    Form15->H_Tabel.setParam(QStringLiteral("mnth"), month);
    Form15->H_Tabel.setParam(QStringLiteral("yea"), year);
    line(QStringLiteral("printed timesheet, its query"), timed(5, [] { Form15->H_Tabel.open(); }), 300);
    // The heading gets the month's name followed by the year and " г." before the PDF is written.
    Form15->QRLabel1 = TimesheetPeriod::monthName(month) + QStringLiteral(" %1 г.").arg(year);
    line(QStringLiteral("printed timesheet to PDF"),
         timed(3, [&] { Form15->writePdf(exports.filePath(QStringLiteral("timesheet.pdf"))); }), 1000);
    // The query is closed only after the PDF has been written from it.
    Form15->H_Tabel.close();

    // The piece-work window in its four modes: the month's lines and totals, and the export.
    const std::pair<int, const char*> modes[] = {{TForm27::PieceWork, "piece work"},
                                                 {TForm27::AuxiliaryWorks, "auxiliary works"},
                                                 {TForm27::AveragePieceRate, "average piece rate"},
                                                 {TForm27::General, "general"}};
    // A fresh action is queued for each mode before the window opens in it, since the previous one
    // was taken by its modal run.
    for (const auto& [mode, name] : modes) {
        // The mode's name goes into an init-capture because a structured binding cannot be
        // captured directly before C++20.
        user.inWindow.insert(Form27, [&, name = QString::fromLatin1(name)] {
            // Combo index 0 is January, so month 3 selects index 2.
            Form27->ComboBox1->setCurrentIndex(month - 1);
            // findData gives the index of the item whose data equals the year, or -1 when the year
            // is not listed, which leaves no year selected.
            Form27->DBLookupComboBox1->setCurrentIndex(Form27->DBLookupComboBox1->findData(year));
            line(QStringLiteral("timesheet, %1, opening (lines and four totals)").arg(name),
                 timed(5, [] { Form27->SelectMonth(); }), 300);
            line(QStringLiteral("timesheet, %1, export").arg(name), timed(3, [] { Form27->Button3Click(); }),
                 1000);
        });
        Form27->openForMode(nullptr, mode);
    }

    // The general payroll timesheet: pay by group and worker from both kinds of record.
    user.inWindow.insert(Form30, [&] {
        Form30->ComboBox1->setCurrentIndex(month - 1);
        Form30->DBLookupComboBox1->setCurrentIndex(Form30->DBLookupComboBox1->findData(year));
        line(QStringLiteral("payroll timesheet, opening"), timed(5, [] { Form30->SelectMonth(); }), 300);
        line(QStringLiteral("payroll timesheet, export"), timed(3, [] { Form30->Button2Click(); }), 1000);
    });
    Form30->openFromMenu(nullptr);
    // The timesheet by nomenclature group in its two modes: the month's grouped lines, the export.
    const std::pair<int, const char*> groupModes[] = {{TForm31::AuxiliaryWorks, "auxiliary works"},
                                                      {TForm31::AveragePieceRate, "average piece rate"}};
    for (const auto& [mode, name] : groupModes) {
        user.inWindow.insert(Form31, [&, name = QString::fromLatin1(name)] {
            Form31->ComboBox1->setCurrentIndex(month - 1);
            Form31->DBLookupComboBox1->setCurrentIndex(Form31->DBLookupComboBox1->findData(year));
            line(QStringLiteral("by group, %1, opening (%2 lines)")
                     .arg(name)
                     .arg(Form31->current().recordCount()),
                 timed(5, [] { Form31->SelectMonth(); }), 300);
            line(QStringLiteral("by group, %1, export").arg(name), timed(3, [] { Form31->Button2Click(); }),
                 1000);
        });
        Form31->openForMode(nullptr, mode);
    }

    // Windows go before the login window; the journal, a local object, goes last when main
    // returns.
    Startup::destroyWindows();
    delete Form23;
    return 0;
}
