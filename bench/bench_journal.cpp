// Journal date switch on a plant of realistic size: the time from choosing a date to the
// four shift lists being read and the grid showing them, as the user waits for it.
//   bench_journal DATABASE HOST:PORT
#include "BenchSupport.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_journal DATABASE HOST:PORT\n");
        return 2;
    }
    UnattendedUser user;
    Messages::setSink(&user);
    TForm1 journal({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    if (Termination::requested() || !Form23)
        return 1;
    Form23->Edit1->setText(QStringLiteral("53172640"));
    Form23->Button1->click();
    journal.show();

    // Working days spread over most of a year of records.
    std::vector<QDate> dates;
    for (QDate d(2025, 3, 3); dates.size() < 100; d = d.addDays(2))
        if (d.dayOfWeek() < 6)
            dates.push_back(d);

    std::vector<double> ms;
    int rows = 0;
    for (int round = 0; round < 2; ++round) { // the first round warms the server's caches
        ms.clear();
        for (const QDate& d : dates) {
            journal.DateT->setDate(d);
            QElapsedTimer t;
            t.start();
            journal.DateTChange();
            QApplication::processEvents(); // the grid repaints
            ms.push_back(t.nsecsElapsed() / 1e6);
            rows = 0;
            for (int s = 1; s <= 4; ++s)
                rows += DataModule6->smenaDataset(s).recordCount();
        }
    }
    QTextStream out(stdout);
    out << "journal date switch over " << ms.size() << " dates (" << rows << " records on the last date, all shifts)\n"
        << QStringLiteral("  median %1 ms, p95 %2 ms, max %3 ms (target: under 30 ms)\n")
               .arg(percentile(ms, 0.5), 0, 'f', 1)
               .arg(percentile(ms, 0.95), 0, 'f', 1)
               .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1);
    delete Form23;
    return 0;
}
