// Deleting a much-used product on a plant of realistic size: the product's shift records,
// operations and norms go, and every hours-grid cell they filled is summed again, all in one
// transaction, while the clerk waits. Deletes the five most-used products of the database it
// is given, so scripts/bench runs it on a scratch copy of the plant.
//   bench_product_delete DATABASE HOST:PORT
#include "app/Startup.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit3.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// The clerk answers Yes to every question; the product list runs `inList` while it is open.
class ClerkSayingYes : public Messages::Sink {
public:
    void show(const QString& text, const QString&, Messages::Icon) override { report(text); }
    bool ask(const QString&, const QString&) override { return true; }
    void standardError(const QString& text) override { report(text); }
    int execModal(QDialog* dialog) override {
        if (dialog == Form3 && inList)
            inList();
        return 0;
    }
    static void report(const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    std::function<void()> inList;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_product_delete DATABASE HOST:PORT\n");
        return 2;
    }
    ClerkSayingYes clerk;
    Messages::setSink(&clerk);
    TForm1 journal({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    if (Termination::requested() || !Form23)
        return 1;
    Startup::createWindows();
    Form23->Edit1->setText(QStringLiteral("53172640"));
    Form23->Button1->click();

    struct Product {
        qint64 id;
        int records;
        int cells;
    };
    QVector<Product> products;
    QSqlQuery most(QSqlDatabase::database(QLatin1String(TDataModule6::kConnectionName)));
    if (!most.exec(QStringLiteral("select i_id, count(*), count(distinct (w_id, smena, data)) from accounts_dep.smena "
                             "where i_id not between 7777 and 7781 group by i_id order by 3 desc limit 5")))
        std::fprintf(stderr, "%s\n", qPrintable(most.lastError().text()));
    while (most.next())
        products.push_back({most.value(0).toLongLong(), most.value(1).toInt(), most.value(2).toInt()});

    QTextStream out(stdout);
    out << "product delete with its records, operations, norms and hours-grid cells\n";
    clerk.inList = [&] {
        Dataset& list = DataModule6->Izdel;
        for (const Product& p : products) {
            if (!list.locate(QStringLiteral("id"), p.id)) {
                std::fprintf(stderr, "product %lld not listed\n", p.id);
                continue;
            }
            QElapsedTimer t;
            t.start();
            Form3->Button3->click();
            out << QStringLiteral("  product %1: %2 records, %3 cells: %4 ms\n")
                       .arg(p.id)
                       .arg(p.records)
                       .arg(p.cells)
                       .arg(t.nsecsElapsed() / 1e6, 0, 'f', 0);
            out.flush();
        }
    };
    Form3->openFromMenu(nullptr);
    Startup::destroyWindows();
    delete Form23;
    return 0;
}
