// screenshots DATABASE HOST:PORT OUTDIR
//
// Takes the README's pictures of the program from a plant's database (scripts/screenshots
// runs it on the demo plant): the program is started as at the workstation, logged in with
// the full-access code, and each window is opened the way the journal's menus open it. While
// a window is up it is laid out, photographed into OUTDIR as a PNG and closed again. Runs
// without a display (the offscreen platform) unless QT_QPA_PLATFORM names another.
#include "app/ProgramSetup.h"
#include "app/LoginRole.h"
#include "app/Startup.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "db/Dataset.h"
#include "db/ReservedIds.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "reports/Unit18.h"
#include "timesheets/PeriodLists.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

namespace {

const QString kFullAccessCode = QStringLiteral("53172640");

// Lets a window that has just been shown lay itself out and paint (a print preview draws its
// pages after it is up).
void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::sendPostedEvents();
    }
}

// Stands at the screen: a window shown modally gets the step queued for it (the step takes the
// picture and may open the next window); messages go to stderr, and one that reports an error
// spoils the run, since a picture of a failing program is not wanted in the README.
class Photographer : public Messages::Sink {
public:
    Photographer(const QString& outDir) : m_dir(outDir) { m_previous = Messages::setSink(this); }
    ~Photographer() override { Messages::setSink(m_previous); }

    void show(const QString& text, const QString& caption, Messages::Icon icon) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        if (icon == Messages::Icon::Error || icon == Messages::Icon::Warning) failed = true;
    }
    bool ask(const QString& text, const QString&) override {
        std::fprintf(stderr, "%s — нет\n", qPrintable(text));
        return false;
    }
    void standardError(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    }
    int execModal(QDialog* dialog) override {
        if (!next) {
            std::fprintf(stderr, "Окно «%s» открылось без ожидания и закрыто.\n", qPrintable(dialog->windowTitle()));
            failed = true;
            return 0;
        }
        const auto act = std::move(next);
        next = nullptr;
        dialog->setResult(0);
        dialog->show();
        settle();
        act(dialog);
        if (dialog->isVisible()) dialog->reject();
        return dialog->result();
    }

    // Photographs a window as it is on the screen now into OUTDIR/NAME.png.
    void snap(QWidget* window, const QString& name) {
        settle();
        const QString file = QDir(m_dir).filePath(name + QStringLiteral(".png"));
        if (window->grab().save(file, "PNG")) {
            written << file;
        } else {
            std::fprintf(stderr, "Нельзя записать %s\n", qPrintable(file));
            failed = true;
        }
    }

    // Opens a window with `open` and runs `step` while it is up; a window that did not open
    // spoils the run (the step would otherwise be taken by the next window).
    void visit(const QString& what, std::function<void(QDialog*)> step, const std::function<void()>& open) {
        next = std::move(step);
        open();
        if (next) {
            std::fprintf(stderr, "Окно «%s» не открылось.\n", qPrintable(what));
            next = nullptr;
            failed = true;
        }
    }

    bool failed = false;
    QStringList written;
    std::function<void(QDialog*)> next; // what to do in the next window shown

private:
    QString m_dir;
    Messages::Sink* m_previous = nullptr;
};

// Whether the plant has any shift records: pictures of empty windows are no use in the README.
bool plantHasRecords() {
    QSqlQuery q(QSqlDatabase::database(QLatin1String(TDataModule6::kConnectionName)));
    return q.exec(QStringLiteral("select exists(select 1 from accounts_dep.smena)")) && q.next() && q.value(0).toBool();
}

// The last day up to today with shift records: the demo plant has today's records when it was
// made today, and the day it was made otherwise.
QDate dayWithRecords() {
    QSqlQuery q(QSqlDatabase::database(QLatin1String(TDataModule6::kConnectionName)));
    if (q.exec(QStringLiteral("select max(data) from accounts_dep.smena where data <= current_date")) && q.next() &&
        !q.value(0).isNull())
        return q.value(0).toDate();
    return QDate::currentDate();
}

// Moves the journal's current shift to its first record that the shift record dialog changes
// (records made by the distribution windows are changed there, not in the dialog).
bool chooseEditableRecord(TForm1* journal) {
    Dataset& ds = journal->selectCurrentSmena();
    for (int rec = 1; rec <= ds.recordCount(); ++rec) {
        ds.setRecNo(rec);
        const int operation = ds.value(QStringLiteral("o_id")).toInt();
        if (operation != ReservedIds::kAssistants && operation != ReservedIds::kPaintingOperators &&
            operation != ReservedIds::kCrewAssistants)
            return true;
    }
    return false;
}

// Everything photographed while the journal is up, each window opened from it in turn.
void tour(Photographer& camera, TForm1* journal) {
    const QDate day = dayWithRecords();
    if (journal->journalDate() != day) {
        journal->DateT->setDate(day);
        journal->DateTChange();
    }
    journal->RadioButton1Click();
    const bool editable = chooseEditableRecord(journal);
    camera.snap(journal, QStringLiteral("journal"));

    // "Изменить" on the chosen record; "Добавить" when the shift has none to change.
    camera.visit(
        QStringLiteral("shift record"), [&camera](QDialog* d) { camera.snap(d, QStringLiteral("shift-record")); },
        [journal, editable] { editable ? journal->Button2Click() : journal->Button1Click(); });

    // The month before the day shown: a finished month of the plant.
    const QDate lastMonth = QDate(day.year(), day.month(), 1).addMonths(-1);

    // "Табель по сменам", as the journal opens it, on last month.
    camera.visit(
        QStringLiteral("Табель по времени"),
        [&camera](QDialog* d) { camera.snap(d, QStringLiteral("timesheet-hours")); },
        [journal, lastMonth] { Form19->openFromMenu(journal, lastMonth); });

    // "Табель сделка" with last month chosen in its lists.
    camera.visit(
        QStringLiteral("Табель сделка"),
        [&camera, lastMonth](QDialog* d) {
            PeriodLists::fillYears(Form27->DBLookupComboBox1, lastMonth.year());
            {
                const QSignalBlocker quiet(Form27->ComboBox1);
                Form27->ComboBox1->setCurrentIndex(lastMonth.month() - 1);
            }
            Form27->SelectMonth();
            camera.snap(d, QStringLiteral("timesheet-piecework"));
        },
        [journal] { journal->N9Click(); });

    // "Сводные отчеты" on the month before the day shown, then "Отчет по рабочим" in its preview.
    const auto preview = [&camera](QDialog* d) {
        // The preview fills the screen zoomed to the page's width; the picture shows the whole
        // first page instead, in a window of a page's proportions.
        d->setWindowState(Qt::WindowNoState);
        d->resize(900, 1100);
        settle();
        if (auto* fit = d->findChild<QAction*>(QStringLiteral("fitPageAction"))) fit->trigger();
        if (auto* pages = d->findChild<QPrintPreviewWidget*>()) pages->setCurrentPage(1);
        camera.snap(d, QStringLiteral("report-preview"));
    };
    camera.visit(
        QStringLiteral("Отчеты (8)"),
        [&camera, preview](QDialog* d) {
            camera.snap(d, QStringLiteral("reports"));
            camera.visit(QStringLiteral("Отчет по рабочим"), preview, [] { Form18->Button4->click(); });
        },
        [journal, day] {
            Form18->applyRights(reportRights(Form23->role()));
            Form18->openFromMenu(journal, day);
        });

    journal->reject();
}

} // namespace

int main(int argc, char* argv[]) {
    ProgramSetup::screenless("TABEL_SCREENSHOTS_DEBUG");
    QApplication app(argc, argv);
    ProgramSetup::russian(app);

    QStringList args = app.arguments();
    args.removeFirst();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: screenshots DATABASE HOST:PORT OUTDIR\n");
        return 2;
    }
    const QString outDir = args.takeLast();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "Нельзя создать папку %s\n", qPrintable(outDir));
        return 1;
    }

    Photographer camera(outDir);
    try {
        // Started as the workstation starts it: the journal connects and puts up the login window.
        Termination::reset();
        auto journal = std::make_unique<TForm1>(args);
        if (Termination::requested() || !Form23) return 1;
        if (!plantHasRecords()) {
            std::fprintf(stderr, "В базе нет записей смен: снимки делаются на заполненном заводе (sql/demo.sql).\n");
            delete Form23;
            return 1;
        }
        Startup::createWindows();
        camera.visit(
            QStringLiteral("Табель"), [&camera, &journal](QDialog*) { tour(camera, journal.get()); },
            [] {
                Form23->Edit1->setText(kFullAccessCode);
                Form23->Button1->click();
            });
        Startup::destroyWindows();
        delete Form23;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const QString& file : camera.written)
        QTextStream(stdout) << file << Qt::endl;
    return camera.failed ? 1 : 0;
}
