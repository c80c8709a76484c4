// The auxiliary works journal's date switch on a plant of realistic size: the time from choosing
// a date to the day's auxiliary work records being read and a grid showing them, as the clerk
// waits for it. Reads only.
//   bench_aux_journal DATABASE HOST:PORT
#include "BenchSupport.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "auxwork/Unit25.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_aux_journal DATABASE HOST:PORT\n");
        return 2;
    }
    UnattendedUser user;
    Messages::setSink(&user);
    TForm1 journal({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    if (Termination::requested() || !Form23) return 1;
    Form23->Edit1->setText(QStringLiteral("53172640"));
    Form23->Button1->click();

    // The day's list on the shared connection, in a grid with the journal's columns.
    Dataset fatigue(QLatin1String(TDataModule6::kConnectionName), TForm25::dayListSql());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn summ{QStringLiteral("summ"), QStringLiteral("Итого"), right};
    summ.decimals = 2;
    DatasetModel source(fatigue, {{QStringLiteral("fio"), QStringLiteral("ФИО")},
                                  {QStringLiteral("s_caption"), QStringLiteral("Номенклатура")},
                                  {QStringLiteral("vid"), QStringLiteral("Работа")},
                                  {QStringLiteral("price"), QStringLiteral("Цена"), right},
                                  {QStringLiteral("cnt"), QStringLiteral("Кол-во"), right},
                                  summ,
                                  {QStringLiteral("s_holiday"), QStringLiteral("Вых."), Qt::AlignCenter},
                                  {QStringLiteral("s_night"), QStringLiteral("Ноч."), Qt::AlignCenter}});
    DataGrid grid;
    grid.setSource(&source);
    grid.resize(900, 600);
    grid.show();

    // Working days spread over most of a year of records.
    std::vector<QDate> dates;
    for (QDate d(2025, 3, 3); dates.size() < 100; d = d.addDays(2))
        if (d.dayOfWeek() < 6) dates.push_back(d);

    std::vector<double> ms;
    int rows = 0;
    try {
        for (int round = 0; round < 2; ++round) { // the first round warms the server's caches
            ms.clear();
            for (const QDate& d : dates) {
                QElapsedTimer t;
                t.start();
                fatigue.close();
                fatigue.setParam(QStringLiteral("d_date"), d);
                fatigue.open();
                QApplication::processEvents(); // the grid repaints
                ms.push_back(t.nsecsElapsed() / 1e6);
                rows = fatigue.recordCount();
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.text()), qPrintable(e.statement()));
        fatigue.release();
        delete Form23;
        return 1;
    }
    fatigue.release();
    QTextStream out(stdout);
    out << "auxiliary journal date switch over " << ms.size() << " dates (" << rows
        << " records on the last date)\n"
        << QStringLiteral("  median %1 ms, p95 %2 ms, max %3 ms (target: under 30 ms)\n")
               .arg(percentile(ms, 0.5), 0, 'f', 1)
               .arg(percentile(ms, 0.95), 0, 'f', 1)
               .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1);
    delete Form23;
    return 0;
}
