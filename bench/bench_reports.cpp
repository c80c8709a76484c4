// The four summary reports on a plant of realistic size: each report's query and its PDF, for
// one month and for a whole year, as the planning office waits for them.
//   bench_reports DATABASE HOST:PORT YEAR MONTH
#include "BenchSupport.h"
#include "app/Startup.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "journal/Unit1.h"
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Odd parameters the period's first day, even ones the first day after it.
void bindPeriod(Dataset& ds, int count, const QDate& first, const QDate& after) {
    // Parameters are named data1..dataN. With a count of 2, data1 is the first day and data2 the
    // day after the period; with 12 the pair repeats six times. All of them are set at midnight.
    for (int n = 1; n <= count; ++n)
        ds.setParam(QStringLiteral("data%1").arg(n), QDateTime(n % 2 ? first : after, QTime(0, 0)));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_reports DATABASE HOST:PORT YEAR MONTH\n");
        return 2;
    }
    UnattendedUser user;
    Messages::setSink(&user);
    TForm1 journal({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    // Gives up if startup asked to end or the login form was not created.
    if (Termination::requested() || !Form23) return 1;
    Startup::createWindows();
    Form23->Edit1->setText(QStringLiteral("53172640"));
    Form23->Button1->click();
    const int year = QString::fromLocal8Bit(argv[3]).toInt();
    const int month = QString::fromLocal8Bit(argv[4]).toInt();
    QTemporaryDir pdfs;
    QTextStream out(stdout);

    struct Report {
        const char* name;
        Dataset* query;
        int parameters;
        std::function<bool(const QString&)> pdf;
    };
    // Each count must match the number of date parameters its report's query takes.
    const Report reports[] = {
        {"workers", &Form16->t_Report, 12, [](const QString& p) { return Form16->writePdf(p); }},
        {"products", &Form17->t_Report, 2, [](const QString& p) { return Form17->writePdf(p); }},
        {"workers in detail", &Form20->w_Report, 22, [](const QString& p) { return Form20->writePdf(p); }},
        {"products in detail", &Form21->i_Report, 2, [](const QString& p) { return Form21->writePdf(p); }},
    };
    // The month runs from its first day to the first day of the next. addMonths carries December
    // 2024 over to 1 January 2025.
    const std::pair<QDate, QDate> periods[] = {{QDate(year, month, 1), QDate(year, month, 1).addMonths(1)},
                                               {QDate(year, 1, 1), QDate(year + 1, 1, 1)}};
    out << "summary reports (query: median of 3; PDF: once)\n";
    for (const auto& [first, after] : periods) {
        // Only the year period starts in January and ends in a later year. A January month ends in
        // February of the same year, and a December month starts in month 12, so neither counts as
        // a year.
        const bool wholeYear = first.month() == 1 && after.year() > first.year();
        for (const Report& r : reports) {
            bindPeriod(*r.query, r.parameters, first, after);
            // Opened three times with no close between the opens, and the median is taken. The row
            // count printed below is read from the dataset as the last open leaves it.
            const double query = timed(3, [&] { r.query->open(); });
            QElapsedTimer t;
            t.start();
            // Every report overwrites the same file in the temporary folder, and the result of
            // writePdf is not checked.
            r.pdf(pdfs.filePath(QStringLiteral("report.pdf")));
            const double pdf = t.nsecsElapsed() / 1e6;
            out << QStringLiteral("  %1, %2: %3 rows, query %4 ms%5, PDF %6 ms\n")
                       .arg(QString::fromLatin1(r.name),
                            wholeYear ? QStringLiteral("year") : QStringLiteral("month"))
                       .arg(r.query->recordCount())
                       .arg(query, 0, 'f', 1)
                       .arg(wholeYear ? QString() : QStringLiteral(" (target: under 300 ms)"))
                       .arg(pdf, 0, 'f', 1);
            out.flush();
            // Closed so the next period's parameters are bound on a closed dataset.
            r.query->close();
        }
    }
    // The windows go before the login form is deleted.
    Startup::destroyWindows();
    delete Form23;
    return 0;
}
