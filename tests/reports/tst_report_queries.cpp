// The four summary report layouts' queries against the schema: each opens with its dates bound
// the way the reports window binds them, and gives what the office reads from it on a small
// plant: namesakes apart, the shift record's own price, a large period's money in full.
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"

#include <QDateTime>
#include <QTest>

#include <functional>

namespace {

const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 4, 1); // the day after the period

// Odd date parameters get the period's first day, even ones the day after it; those a query
// does not name are bound all the same (the reports window binds them all).
void bindPeriod(Dataset& ds) {
    for (int n = 1; n <= 22; ++n)
        ds.setParam(QStringLiteral("data%1").arg(n), QDateTime(n % 2 ? kFrom : kTo, QTime(0, 0)));
}

using Query = std::function<Dataset*()>;

// Two namesakes (ids 21 and 22), one of them with auxiliary work; records under an id that is
// no person's code (9023), missing from the workers reports and counted in the product reports,
// one of them on the period's first day; a product whose operation carries an old rate different from the records' price.
struct Plant : LoggedIn {
    Plant() {
        Fixtures::addWorker(db, 21, QStringLiteral("Иванов И.И."));
        Fixtures::addWorker(db, 22, QStringLiteral("Иванов И.И."));
        Fixtures::addProductOperation(db, 601, QStringLiteral("КР-1"), 701, 2, QStringLiteral("Сварка"));
        Fixtures::addProductOperation(db, 602, QStringLiteral("КР-2"), 702, 3, QStringLiteral("Покраска"));
        db.exec("update accounts_dep.oper set cena=99 where id in (701, 702)");
        record(21, 601, 701, QDate(2024, 3, 4), 10, 1, 2.0);
        record(22, 601, 701, QDate(2024, 3, 5), 20, 0, 3.0);
        record(21, 602, 702, QDate(2024, 3, 6), 5, 0, 4.0);
        record(9023, 601, 701, QDate(2024, 3, 7), 7, 0, 1.0);
        record(21, 601, 701, QDate(2024, 4, 1), 100, 0, 1.0);  // the day after the period: not counted
        record(9023, 602, 702, QDate(2024, 3, 1), 2, 0, 1.0);  // its first day: counted
        Fixtures::addAuxRecord(db, 21, QDate(2024, 3, 11), 4); // 4 h at 150
        Fixtures::addAuxRecord(db, 21, QDate(2024, 2, 29), 4); // before the period
    }
    void record(int worker, int product, int operation, const QDate& date, int pieces, int rejects,
                double price) {
        Fixtures::ShiftRecord r{worker, product, operation, date};
        r.pieces = pieces;
        r.rejects = rejects;
        r.price = price;
        Fixtures::addShiftRecord(db, r);
    }
};

// The values of a column, row by row.
QVariantList column(Dataset& ds, const QString& field) {
    QVariantList values;
    for (int row = 0; row < ds.recordCount(); ++row)
        values << ds.valueAt(row, field);
    return values;
}

double sumOf(Dataset& ds, const QString& field) {
    double total = 0;
    for (const QVariant& v : column(ds, field))
        total += v.toDouble();
    return total;
}

} // namespace

Q_DECLARE_METATYPE(Query)

class TestReportQueries : public QObject {
    Q_OBJECT
private slots:
    // Every layout's query opens on the schema with the period bound and gives its columns and
    // its period's totals.
    void opensWithDatesBound_data() {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("countField"); // pieces as the layout counts them
        QTest::addColumn<double>("pieces");
        QTest::addColumn<QString>("moneyField"); // empty when the layout has no money
        QTest::addColumn<double>("money");
        // Workers reports leave out id 9023 (no person by his code); good pieces 9+20+5.
        QTest::newRow("workers") << Query([] { return &Form16->t_Report; })
                                 << QStringList{"w_id",    "fio",        "kolvo",     "vid",    "summa",
                                                "nom",     "naimen",     "color",     "f_sum7", "f_sum8",
                                                "f_sum78", "f_sum7_all", "f_sum8_all"}
                                 << "kolvo" << 34.0 << "summa" << (9 * 2.0 + 20 * 3.0 + 5 * 4.0);
        QTest::newRow("products") << Query([] { return &Form17->t_Report; })
                                  << QStringList{"kolvo", "vid", "nom", "naimen", "color", "mass"} << "kolvo"
                                  << 43.0 << QString() << 0.0;
        // Pieces made, rejects included: 10+20+5.
        QTest::newRow("detailed workers")
            << Query([] { return &Form20->w_Report; })
            << QStringList{"w_id",      "fio",        "marka",     "vid",     "naimen",    "sum_time",
                           "kolvo",     "brk",        "summa",     "color",   "s_prize",   "f_sum7",
                           "f_sum7_n",  "f_sum8",     "f_sum8_n",  "f_sum7h", "f_sum7h_n", "f_sum8h",
                           "f_sum8h_n", "f_sum7_all", "f_sum8_all"}
            << "kolvo" << 35.0 << "summa" << (9 * 2.0 + 20 * 3.0 + 5 * 4.0);
        QTest::newRow("detailed products")
            << Query([] { return &Form21->i_Report; })
            << QStringList{"marka", "vid", "naimen", "nom", "kolvo", "brk", "summa", "color", "mass"}
            << "kolvo" << 44.0 << "summa" << (9 * 2.0 + 20 * 3.0 + 5 * 4.0 + 7 * 1.0 + 2 * 1.0);
    }
    void opensWithDatesBound() {
        QFETCH(Query, query);
        QFETCH(QStringList, fields);
        QFETCH(QString, countField);
        QFETCH(double, pieces);
        QFETCH(QString, moneyField);
        QFETCH(double, money);
        Plant plant;
        Dataset* ds = query();
        bindPeriod(*ds);
        ds->open();
        QVERIFY(ds->isOpen());
        for (const QString& field : fields)
            QVERIFY2(ds->hasField(field), qPrintable(field));
        QCOMPARE(sumOf(*ds, countField), pieces);
        if (!moneyField.isEmpty()) QCOMPARE(sumOf(*ds, moneyField), money);
        ds->close();
    }

    // An empty period opens every query with no rows.
    void emptyPeriod() {
        LoggedIn plant;
        for (Dataset* ds : {&Form16->t_Report, &Form17->t_Report, &Form20->w_Report, &Form21->i_Report}) {
            bindPeriod(*ds);
            ds->open();
            QCOMPARE(ds->recordCount(), 0);
            ds->close();
        }
    }

    // Two workers of the same name stay two workers: each one's rows come together, under his
    // id, with his own auxiliary money.
    void namesakesKeepTheirOwnRows_data() {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QString>("auxField");
        QTest::newRow("workers") << Query([] { return &Form16->t_Report; }) << "f_sum78";
        QTest::newRow("detailed workers") << Query([] { return &Form20->w_Report; }) << "f_sum7";
    }
    void namesakesKeepTheirOwnRows() {
        QFETCH(Query, query);
        QFETCH(QString, auxField);
        Plant plant;
        Dataset* ds = query();
        bindPeriod(*ds);
        ds->open();
        QList<int> ids;
        QList<double> aux;
        for (int row = 0; row < ds->recordCount(); ++row) {
            ids << ds->valueAt(row, "w_id").toInt();
            aux << ds->valueAt(row, auxField).toDouble();
        }
        QCOMPARE(ids, (QList<int>{21, 21, 22}));
        QCOMPARE(aux, (QList<double>{600.0, 600.0, 0.0}));
        for (int row = 0; row < ds->recordCount(); ++row)
            QCOMPARE(ds->valueAt(row, "fio").toString(), QStringLiteral("Иванов И.И."));
        ds->close();
    }

    // The detailed workers report prices a line by the shift record, not by the operation's old
    // rate, in pay and in bonus alike.
    void detailedWorkersPricesByTheShiftRecord() {
        Plant plant;
        plant.db.exec("update accounts_dep.smena set prize=10");
        TForm20& f = *Form20;
        bindPeriod(f.w_Report);
        f.w_Report.open();
        QCOMPARE(sumOf(f.w_Report, "summa"), 98.0);
        QCOMPARE(sumOf(f.w_Report, "s_prize"), 9.8);
        f.w_Report.close();
    }

    // A month of a large plant: pay past a hundred million fits the money columns.
    void largeTotalsFit_data() {
        QTest::addColumn<Query>("query");
        QTest::newRow("workers") << Query([] { return &Form16->t_Report; });
        QTest::newRow("detailed workers") << Query([] { return &Form20->w_Report; });
        QTest::newRow("detailed products") << Query([] { return &Form21->i_Report; });
    }
    void largeTotalsFit() {
        QFETCH(Query, query);
        LoggedIn plant;
        Fixtures::addWorker(plant.db, 31, QStringLiteral("Петров П.П."));
        Fixtures::addProductOperation(plant.db, 601, QStringLiteral("КР-1"), 701, 2,
                                      QStringLiteral("Сварка"));
        Fixtures::ShiftRecord r{31, 601, 701, QDate(2024, 3, 4)};
        r.pieces = 100000;
        r.price = 2500.25;
        Fixtures::addShiftRecord(plant.db, r);
        Dataset* ds = query();
        bindPeriod(*ds);
        ds->open();
        QCOMPARE(ds->valueAt(0, "summa").toDouble(), 250025000.0);
        ds->close();
    }
};

QTEST_MAIN(TestReportQueries)
#include "tst_report_queries.moc"
