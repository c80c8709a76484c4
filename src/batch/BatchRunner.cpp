/*
 * Carries out one parsed batch request: it checks the access code and the role it grants,
 * connects, applies the build check, creates the program's windows, then dispatches the command
 * through Run and turns the outcome into an exit code. While the run lasts, Unattended stands in
 * for the message sink, so window messages go to the log and any error or warning marks the run
 * failed. Each export or report queues a step that fires when its window is shown modally, so the
 * window's own button does the work while the window is open. Faults travel as DbError, RunFault
 * or std::exception up to run, which logs them and destroys the windows once they were created.
 */
#include "batch/BatchRunner.h"

#include "app/BuildGate.h"
#include "app/BuildStamp.h"
#include "app/Connection.h"
#include "app/LoginRole.h"
#include "app/Startup.h"
#include "auxwork/AverageRate.h"
#include "db/DbError.h"
#include "db/Unit6.h"
#include "reference/Unit4.h"
#include "reports/Unit18.h"
#include "timesheets/GridCheck.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/PeriodLists.h"
#include "timesheets/TimesheetPeriod.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "timesheets/Unit31.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace BatchRunner {
namespace {

// Nobody at the screen: what the windows say goes to the log, a question is answered No
// (nothing of this run asks one), and a window shown modally gets the step queued for it.
class Unattended : public Messages::Sink {
public:
    // Installs itself as the sink and restores the previous one on destruction, so these objects
    // must be destroyed in the reverse order of their creation.
    explicit Unattended(QTextStream& log) : m_log(log) { m_previous = Messages::setSink(this); }
    ~Unattended() override { Messages::setSink(m_previous); }

    // An error or a warning marks the run failed even when the code that showed it carries on; run
    // then returns DatabaseFailed.
    void show(const QString& text, const QString& caption, Messages::Icon icon) override {
        m_log << (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) << text << Qt::endl;
        if (icon == Messages::Icon::Error || icon == Messages::Icon::Warning) failed = true;
    }
    // Every question is logged and answered No.
    bool ask(const QString& text, const QString&) override {
        m_log << text << QStringLiteral(" — нет") << Qt::endl;
        return false;
    }
    void standardError(const QString& text) override {
        m_log << text << Qt::endl;
        failed = true;
    }
    // With no queued step the window is not shown and the call reports 0. The step is taken out
    // before it runs, so a further modal window opened from inside the step gets no step and
    // closes at once. The dialog is shown non-modally so its widgets can act. If the step leaves
    // it open, it is rejected, and the result is whatever its closing set.
    int execModal(QDialog* dialog) override {
        if (!step) return 0;
        const auto act = std::move(step);
        // A moved-from std::function is only left in a valid but unspecified state, so the step is
        // cleared explicitly.
        step = nullptr;
        dialog->setResult(0);
        dialog->show();
        act();
        if (dialog->isVisible()) dialog->reject();
        return dialog->result();
    }

    // Read by exportTo, report and printTimesheet after their window closes, and by run after the
    // command.
    bool failed = false;           // a window reported an error
    // Consumed by the next execModal; an unconsumed step stays queued.
    std::function<void()> step;    // what to do in the next window shown

private:
    QTextStream& m_log;
    Messages::Sink* m_previous = nullptr;
};

// A fault of the run that is not the database's: a file that could not be written, a report
// this code may not see.
struct RunFault {
    QString text;
    // One of the ExitCode values, which run returns as the exit code.
    int code;
};

// Chooses a month in a timesheet window's lists (the year added when the grid has none) and
// reads it as the window does on a change.
template <class Window> void chooseMonth(Window* w, int month, int year) {
    // Months 1 to 12 map to list indexes 0 to 11; for example, month 3 selects index 2.
    PeriodLists::fillYears(w->DBLookupComboBox1, year);
    {
        // The blocker stops the index change from firing the window's own handler, so the month is
        // read once, by SelectMonth.
        const QSignalBlocker quiet(w->ComboBox1);
        w->ComboBox1->setCurrentIndex(month - 1);
    }
    w->SelectMonth();
}

class Run {
public:
    Run(const BatchRequest& r, QTextStream& log, Unattended& user, LoginRole role)
        : m_r(r), m_log(log), m_user(user), m_role(role) {}

    // Any command not named here runs month-end.
    int execute() {
        const QString& c = m_r.command;
        if (c == QLatin1String("rebuild")) return rebuild(m_r.shifts, m_r.aux);
        if (c == QLatin1String("average-rate")) return averageRate();
        if (c == QLatin1String("check")) return check();
        if (c == QLatin1String("export")) return exportKind(m_r.kind, m_r.out, m_r.from, m_r.to);
        if (c == QLatin1String("report")) return report(m_r.kind, m_r.out, m_r.from, m_r.to);
        if (c == QLatin1String("print-timesheet")) return printTimesheet(m_r.out);
        return monthEnd();
    }

private:
    // Writes the label without a line end and flushes it, so it appears before the long work. When
    // the work returns, the elapsed seconds are appended; for example, 1534 ms gives " готово
    // (1.53 с)". If the work throws, the line is left unfinished and the exception goes on.
    void progress(const QString& what, const std::function<void()>& work) {
        m_log << what << QStringLiteral("...") << Qt::flush;
        QElapsedTimer t;
        t.start();
        work();
        m_log << QStringLiteral(" готово (%1 с)").arg(t.elapsed() / 1000.0, 0, 'f', 2) << Qt::endl;
    }
    // For example, month 3 of 2024 gives "03.2024".
    QString monthText() const { return QStringLiteral("%1.%2").arg(m_r.month, 2, 10, QLatin1Char('0')).arg(m_r.year); }

    int rebuild(bool shifts, bool aux) {
        if (shifts)
            progress(QStringLiteral("Перестройка табеля по сменам за %1").arg(monthText()),
                     [&] { MonthRebuild::shifts(m_r.month, m_r.year); });
        if (aux)
            progress(QStringLiteral("Перестройка табеля хоз. работ и ср. сдельной за %1").arg(monthText()),
                     [&] { MonthRebuild::auxiliary(m_r.month, m_r.year); });
        return Done;
    }

    int averageRate() {
        int priced = 0;
        progress(QStringLiteral("Пересчет среднесдельной цены за %1").arg(monthText()),
                 [&] { priced = AverageRate::recompute(m_r.month, m_r.year); });
        m_log << QStringLiteral("Записей среднесдельной работы: %1").arg(priced) << Qt::endl;
        return Done;
    }

    // Returns DifferencesFound (1) when any cell differs, after a tab-separated table and a count;
    // otherwise it returns Done.
    int check() {
        QVector<GridCheck::Difference> found;
        progress(QStringLiteral("Проверка табеля за %1").arg(monthText()),
                 [&] { found = GridCheck::month(m_r.month, m_r.year); });
        if (found.isEmpty()) {
            m_log << QStringLiteral("Табель совпадает с записями.") << Qt::endl;
            return Done;
        }
        m_log << QStringLiteral("рабочий\tстрока\tдень\tв табеле\tпо записям") << Qt::endl;
        for (const GridCheck::Difference& d : found)
            m_log << d.worker << '\t' << d.key << '\t' << d.day << '\t' << d.grid << '\t' << d.records << Qt::endl;
        m_log << QStringLiteral("Расхождений: %1").arg(found.size()) << Qt::endl;
        return DifferencesFound;
    }

    // Runs an export of a window into a staging folder beside the target and puts the
    // workbook under the name asked for.
    void exportTo(const QString& out, const std::function<void()>& inWindow) {
        // The staging folder sits in the target's own folder, so the final rename stays within one
        // file system. QTemporaryDir replaces the XXXXXX and removes the folder and anything left
        // in it when this method returns or throws.
        QTemporaryDir staging(QFileInfo(out).absoluteDir().filePath(QStringLiteral(".tabel-batch-XXXXXX")));
        if (!staging.isValid())
            throw RunFault{QStringLiteral("Нельзя писать в папку %1").arg(QFileInfo(out).absolutePath()), DatabaseFailed};
        {
            // The windows save their workbooks into the staging folder, whatever happens meanwhile.
            struct ExportFolder {
                // The member initialiser runs before the constructor body, so the previous value
                // is saved before the new one is put.
                QByteArray before = qgetenv("TABEL_EXPORT_DIR");
                explicit ExportFolder(const QString& path) { qputenv("TABEL_EXPORT_DIR", QFile::encodeName(path)); }
                ~ExportFolder() {
                    // A value read as null is removed again; any other value is set back byte for
                    // byte.
                    if (before.isNull()) qunsetenv("TABEL_EXPORT_DIR");
                    else qputenv("TABEL_EXPORT_DIR", before);
                }
            } folder(staging.path());
            // The destructor at the end of this block restores the variable before the staging
            // folder is listed, and also when the window throws.
            inWindow();
        }
        // Exactly one workbook must appear. None, several, or any error message during the export
        // counts as not written.
        const QStringList made = QDir(staging.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        if (made.size() != 1 || m_user.failed)
            throw RunFault{QStringLiteral("Выгрузка не записана."), DatabaseFailed};
        // The old target is removed first, because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(out);
        if (!QFile::rename(QDir(staging.path()).filePath(made.first()), out))
            throw RunFault{QStringLiteral("Нельзя записать файл %1").arg(out), DatabaseFailed};
    }

    // The step captures by reference. Those references stay valid because the window's modal
    // showing happens inside open(), while this call is still active. The int that open returns is
    // ignored.
    template <class Window> void timesheetExport(Window* w, const std::function<int()>& open, QPushButton* excel) {
        m_user.step = [&] {
            chooseMonth(w, m_r.month, m_r.year);
            excel->click();
        };
        open();
    }

    // Each kind name picks a window and the button that saves its workbook. The four form-27 kinds
    // share one window in different modes. Any other kind is saved from the summary reports
    // window, the only branch that uses from, to and the product kind.
    int exportKind(const QString& kind, const QString& out, const QDate& from, const QDate& to) {
        progress(QStringLiteral("Выгрузка %1 в %2").arg(kind, QDir::toNativeSeparators(out)), [&] {
            exportTo(out, [&] {
                if (kind == QLatin1String("hours-by-shift")) {
                    // The window is opened on the first day of the month, so the step only needs
                    // to press the button.
                    m_user.step = [] { Form19->Button2->click(); };
                    Form19->openFromMenu(nullptr, QDate(m_r.year, m_r.month, 1));
                } else if (kind == QLatin1String("piecework") || kind == QLatin1String("auxiliary") ||
                           kind == QLatin1String("average-rate") || kind == QLatin1String("general")) {
                    // average-rate, named in the condition above, reaches the last arm of this
                    // chain.
                    const int mode = kind == QLatin1String("piecework")   ? TForm27::PieceWork
                                     : kind == QLatin1String("auxiliary") ? TForm27::AuxiliaryWorks
                                     : kind == QLatin1String("general")   ? TForm27::General
                                                                          : TForm27::AveragePieceRate;
                    timesheetExport(Form27, [mode] { return Form27->openForMode(nullptr, mode); }, Form27->Button3);
                } else if (kind == QLatin1String("groups-auxiliary") || kind == QLatin1String("groups-average-rate")) {
                    const int mode =
                        kind == QLatin1String("groups-auxiliary") ? TForm31::AuxiliaryWorks : TForm31::AveragePieceRate;
                    timesheetExport(Form31, [mode] { return Form31->openForMode(nullptr, mode); }, Form31->Button2);
                } else if (kind == QLatin1String("payroll")) {
                    timesheetExport(Form30, [] { return Form30->openFromMenu(nullptr); }, Form30->Button2);
                } else if (kind == QLatin1String("prices")) {
                    m_user.step = [] { Form4->Button5->click(); };
                    Form4->openFromMenu(nullptr);
                } else {
                    inReportsWindow(from, to, [] { Form18->Button6->click(); }, Form18->Button6);
                }
            });
        });
        return Done;
    }

    // The summary reports window on a period and product kind, within the code's rights.
    void inReportsWindow(const QDate& from, const QDate& to, const std::function<void()>& act, QPushButton* button) {
        // Rights are applied before the button is checked. A disabled button means this code may
        // not run it, and the run ends with BadArguments (2).
        Form18->applyRights(reportRights(m_role));
        if (!button->isEnabled())
            throw RunFault{QStringLiteral("Этому коду доступа «%1» не разрешено.").arg(button->text()), BadArguments};
        // "finished" and "blanks" pick their kinds; "all" or any other text gives AllKinds.
        const TForm18::ProductKind kind = m_r.productKind == QLatin1String("finished") ? TForm18::FinishedGoods
                                          : m_r.productKind == QLatin1String("blanks") ? TForm18::Blanks
                                                                                        : TForm18::AllKinds;
        // When the kind choice is locked, a request for any kind but the window's current one is
        // refused rather than quietly replaced.
        if (!Form18->RadioGroup1->isEnabled() && kind != Form18->productKind())
            throw RunFault{QStringLiteral("Этому коду доступа доступна только готовая продукция (--kind finished)."),
                           BadArguments};
        // The period and kind are set while the window is shown, before the action runs; the
        // captured references live until openFromMenu returns.
        m_user.step = [&] {
            Form18->DTPicker1->setDate(from);
            Form18->DTPicker2->setDate(to);
            if (Form18->RadioGroup1->isEnabled()) Form18->setProductKind(kind);
            act();
        };
        Form18->openFromMenu(nullptr);
    }

    int report(const QString& kind, const QString& out, const QDate& from, const QDate& to) {
        // "workers", "products" and "workers-detailed" have their own buttons; any other kind uses
        // Button3.
        QPushButton* button = kind == QLatin1String("workers")            ? Form18->Button4
                              : kind == QLatin1String("products")         ? Form18->Button2
                              : kind == QLatin1String("workers-detailed") ? Form18->Button1
                                                                          : Form18->Button3;
        progress(QStringLiteral("Отчет %1 в %2").arg(kind, QDir::toNativeSeparators(out)), [&] {
            // The report file is cleared again on both the normal and the throwing path, so a
            // later report does not write to this path.
            Form18->setReportFile(out);
            try {
                inReportsWindow(from, to, [button] { button->click(); }, button);
            } catch (...) {
                Form18->setReportFile(QString());
                throw;
            }
            Form18->setReportFile(QString());
            // The window must report the file written and no error message may have been shown.
            if (!Form18->lastReportWritten() || m_user.failed)
                throw RunFault{QStringLiteral("Отчет не записан в %1").arg(out), DatabaseFailed};
        });
        return Done;
    }

    int printTimesheet(const QString& out) {
        progress(QStringLiteral("Табель по времени в %1").arg(QDir::toNativeSeparators(out)), [&] {
            Form19->setPrintFile(out);
            m_user.step = [] { Form19->Button4->click(); };
            Form19->openFromMenu(nullptr, QDate(m_r.year, m_r.month, 1));
            Form19->setPrintFile(QString());
            if (!Form19->lastPrintWritten() || m_user.failed)
                throw RunFault{QStringLiteral("Табель не записан в %1").arg(out), DatabaseFailed};
        });
        return Done;
    }

    // Runs the rebuild, the average rate and the check, then every export and every report over
    // the timesheet period, then the printed timesheet. The check's result (0 or 1) is returned,
    // so differences do not stop the files. Any throw stops the remaining files, and the summary
    // is then not logged.
    int monthEnd() {
        rebuild(true, true);
        averageRate();
        const int checked = check();
        const TimesheetPeriod::Bounds period = TimesheetPeriod::bounds(m_r.month, m_r.year);
        const QDir dir(m_r.out);
        // For example, March 2024 gives "2024-03", and a file such as "payroll-2024-03.xlsx"
        // inside the folder given by out.
        const QString stamp = QStringLiteral("%1-%2").arg(m_r.year).arg(m_r.month, 2, 10, QLatin1Char('0'));
        QStringList summary;
        // Each line records the file, its size after writing and the seconds since its own timer
        // started.
        const auto note = [&](const QString& file, const QElapsedTimer& t) {
            summary << QStringLiteral("%1\t%2 байт\t%3 с")
                           .arg(QDir::toNativeSeparators(file))
                           .arg(QFileInfo(file).size())
                           .arg(t.elapsed() / 1000.0, 0, 'f', 2);
        };
        for (const QString& kind : BatchArgs::exportKinds()) {
            const QString file = dir.filePath(kind + QLatin1Char('-') + stamp + QStringLiteral(".xlsx"));
            QElapsedTimer t;
            t.start();
            exportKind(kind, file, period.lower, period.upper);
            note(file, t);
        }
        for (const QString& kind : BatchArgs::reportKinds()) {
            const QString file = dir.filePath(kind + QLatin1Char('-') + stamp + QStringLiteral(".pdf"));
            QElapsedTimer t;
            t.start();
            report(kind, file, period.lower, period.upper);
            note(file, t);
        }
        const QString printed = dir.filePath(QStringLiteral("timesheet-") + stamp + QStringLiteral(".pdf"));
        QElapsedTimer t;
        t.start();
        printTimesheet(printed);
        note(printed, t);
        for (const QString& line : summary)
            m_log << line << Qt::endl;
        return checked;
    }

    // Only a reference to the request is kept, so a Run must not outlive it; run keeps it as a
    // local.
    const BatchRequest& m_r;
    QTextStream& m_log;
    Unattended& m_user;
    LoginRole m_role;
};

} // namespace

// Checks are made in order: an empty code after trimming gives 2, a refused code gives 2.
// FullAccess may run any command, PlanningOffice only commands that do not write, and any other
// role none. For example, PlanningOffice with "rebuild" is refused if writes reports true for it.
int run(const BatchRequest& request, QTextStream& log) {
    const QString code = trimAccessCode(request.code);
    if (code.isEmpty()) {
        log << QStringLiteral("Нужен код доступа: --code КОД или переменная TABEL_CODE.") << Qt::endl;
        return BadArguments;
    }
    const LoginRole role = roleForCode(code);
    if (role == LoginRole::Refused) {
        log << QStringLiteral("Введены неверные данные.") << Qt::endl;
        return BadArguments;
    }
    if (role != LoginRole::FullAccess && (role != LoginRole::PlanningOffice || BatchArgs::writes(request.command))) {
        log << QStringLiteral("Этому коду доступа команда %1 не разрешена.").arg(request.command) << Qt::endl;
        return BadArguments;
    }

    // The sink is installed before the data module and the windows, and stays installed while the
    // windows are destroyed at the end.
    Unattended user(log);
    // The module lives until run returns; the code below reaches it through DataModule6.
    std::unique_ptr<TDataModule6> data(new TDataModule6(nullptr));
    try {
        DataModule6->connectTo(Connection::parse(Connection::forCommandLine(request.connection)));
    } catch (const std::exception& e) {
        log << QStringLiteral("Подключение к БД отсутсвует!!! ") << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return DatabaseFailed;
    }
    int result = Done;
    bool windows = false;
    try {
        // The same build check as at the login window: an older program does not write.
        const BuildGateResult gate = checkBuildRegister(clientBuildStamp());
        DataModule6->setDecimalDelimiter(gate.delimiter);
        if (gate.olderClient) {
            log << QStringLiteral("Версия программы не соответсвует БД!") << Qt::endl;
            return DatabaseFailed;
        }
        Startup::createWindows();
        // Set only after creation succeeds, so a throw during creation destroys nothing.
        windows = true;
        Run run(request, log, user, role);
        result = run.execute();
        // Any error or warning seen by the sink overrides the command's result, DifferencesFound
        // included.
        if (user.failed) result = DatabaseFailed;
    } catch (const DbError& e) {
        log << e.text() << Qt::endl;
        result = DatabaseFailed;
    } catch (const RunFault& f) {
        log << f.text << Qt::endl;
        result = f.code;
    } catch (const std::exception& e) {
        log << QString::fromLocal8Bit(e.what()) << Qt::endl;
        result = DatabaseFailed;
    }
    if (windows) Startup::destroyWindows();
    return result;
}

} // namespace BatchRunner
