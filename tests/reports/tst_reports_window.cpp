// "Отчеты (8)" as the office uses it: opened from the journal on the previous month, a report
// run on the chosen period and product kind, the production summary exported, and what a login
// role may use.
#include "app/Unit23.h"
#include "journal/Unit1.h"
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit18.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/Xlsx.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One worker; a finished product (КР-1, operation 701) and a blank (ЗГ-1, operation 702), both
// of the nomenclature group "Кронштейны".
// March 2024 holds one record of each, a primer-coated one and a RAL 1016 one, plus records on
// the day after the period and on the day before it.
struct Plant : LoggedIn {
    Plant() {
        Fixtures::addWorker(db, 21, QStringLiteral("Иванов И.И."));
        Fixtures::addProductOperation(db, 601, QStringLiteral("КР-1"), 701, 802, QStringLiteral("Сварка"));
        Fixtures::addProductOperation(db, 602, QStringLiteral("ЗГ-1"), 702, 803, QStringLiteral("Резка"));
        Fixtures::addGroup(db, 50, QStringLiteral("Кронштейны"));
        db.exec("update cmn_gds_and_srv.gds_and_srv set id_class_item=50 where id in (601, 602)");
        db.exec("update accounts_dep.oper set naimen=1 where id=702");
        record(601, 701, QDate(2024, 3, 1), 10, 0);    // first day: counted
        record(602, 702, QDate(2024, 3, 15), 6, 1);    // primer
        record(601, 701, QDate(2024, 3, 20), 4, 1016); // RAL 1016
        record(601, 701, QDate(2024, 4, 1), 100, 0);   // the day after the period: not counted
        record(601, 701, QDate(2024, 2, 29), 100, 0);  // before it
    }
    void record(int product, int operation, const QDate& date, int pieces, int color) {
        Fixtures::ShiftRecord r{21, product, operation, date};
        r.pieces = pieces;
        r.color = color;
        Fixtures::addShiftRecord(db, r);
    }
    void setMarch() const {
        Form18->DTPicker1->setDate(QDate(2024, 3, 1));
        Form18->DTPicker2->setDate(QDate(2024, 4, 1));
    }
};

double sumOf(const Dataset& ds, const QString& field) {
    double total = 0;
    for (int row = 0; row < ds.recordCount(); ++row)
        total += ds.valueAt(row, field).toDouble();
    return total;
}

using Button = QPushButton* (*)();

} // namespace

Q_DECLARE_METATYPE(Button)

class TestReportsWindow : public QObject {
    Q_OBJECT
private slots:
    // The window opens on the previous calendar month, January going back to December.
    void previousMonth_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("after");
        QTest::newRow("January") << QDate(2025, 1, 15) << QDate(2024, 12, 1) << QDate(2025, 1, 1);
        QTest::newRow("May") << QDate(2024, 5, 31) << QDate(2024, 4, 1) << QDate(2024, 5, 1);
        QTest::newRow("December") << QDate(2024, 12, 1) << QDate(2024, 11, 1) << QDate(2024, 12, 1);
    }
    void previousMonth() {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, after);
        const auto period = TForm18::previousMonth(today);
        QCOMPARE(period.first, first);
        QCOMPARE(period.second, after);
    }

    // "Отчеты" → "Сводные отчеты" resets the dates every time and applies the login's rights.
    void openedFromTheJournal() {
        LoggedIn plant;
        Form18->DTPicker1->setDate(QDate(2000, 1, 1));
        Form18->Button4->setEnabled(false);
        QDate first, after;
        bool workersOn = false;
        plant.user.steps << [&](QDialog* window) {
            QCOMPARE(window, static_cast<QDialog*>(Form18));
            first = Form18->DTPicker1->date();
            after = Form18->DTPicker2->date();
            workersOn = Form18->Button4->isEnabled();
        };
        Form1->N10->trigger();
        const auto expected = TForm18::previousMonth(QDate::currentDate());
        QCOMPARE(first, expected.first);
        QCOMPARE(after, expected.second);
        QVERIFY(workersOn);
        QCOMPARE(Form18->windowTitle(), QStringLiteral("Отчеты (8)"));
    }

    // What each role may use; without the product kind the reports cover finished goods.
    void rights_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QList<bool>>("enabled"); // Button1, Button2, Button4, Button6, kind, Button3
        QTest::newRow("full") << int(LoginRole::FullAccess)
                              << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("shop master") << int(LoginRole::ShopMaster)
                                     << QList<bool>{false, false, false, false, true, true};
        QTest::newRow("warehouse") << int(LoginRole::Warehouse)
                                   << QList<bool>{false, false, false, false, false, true};
    }
    void rights() {
        QFETCH(int, role);
        QFETCH(QList<bool>, enabled);
        LoggedIn plant;
        Form18->setProductKind(TForm18::Blanks);
        Form18->applyRights(reportRights(LoginRole(role)));
        const QList<bool> actual{Form18->Button1->isEnabled(),     Form18->Button2->isEnabled(),
                                 Form18->Button4->isEnabled(),     Form18->Button6->isEnabled(),
                                 Form18->RadioGroup1->isEnabled(), Form18->Button3->isEnabled()};
        QCOMPARE(actual, enabled);
        QCOMPARE(Form18->productKind(), enabled[4] ? TForm18::Blanks : TForm18::FinishedGoods);
    }

    // Each report button binds odd parameters to the first day and even ones to the day after,
    // filters by the product kind, titles the layout and previews it; the query is closed after.
    void reportButtons_data() {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("params");
        QTest::addColumn<double>("pieces");
        const QString period = QStringLiteral(" за период с 01.03.2024 по 01.04.2024");
        QTest::newRow("workers, all") << Button([] { return Form18->Button4; }) << int(TForm18::AllKinds)
                                      << "   Отчет по рабочим" + period << 12 << 20.0;
        QTest::newRow("products, finished")
            << Button([] { return Form18->Button2; }) << int(TForm18::FinishedGoods)
            << "   Отчет по продукции" + period << 2 << 14.0;
        QTest::newRow("detailed workers, blanks")
            << Button([] { return Form18->Button1; }) << int(TForm18::Blanks)
            << "   Детальный отчет по рабочим" + period << 22 << 6.0;
        QTest::newRow("detailed products, blanks")
            << Button([] { return Form18->Button3; }) << int(TForm18::Blanks)
            << "   Детальный отчет по продукции" + period << 2 << 6.0;
    }
    void reportButtons() {
        QFETCH(Button, button);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, params);
        QFETCH(double, pieces);
        Plant plant;
        plant.setMarch();
        Form18->setProductKind(TForm18::ProductKind(kind));
        const Dataset* query = button() == Form18->Button4   ? &Form16->t_Report
                               : button() == Form18->Button2 ? &Form17->t_Report
                               : button() == Form18->Button1 ? &Form20->w_Report
                                                             : &Form21->i_Report;
        const QString* label = button() == Form18->Button4   ? &Form16->QRLabel1
                               : button() == Form18->Button2 ? &Form17->QRLabel1
                               : button() == Form18->Button1 ? &Form20->QRLabel1
                                                             : &Form21->QRLabel1;
        double seen = -1;
        QString previewTitle;
        plant.user.steps << [&](QDialog* preview) {
            previewTitle = preview->windowTitle();
            seen = sumOf(*query, "kolvo");
        };
        button()->click();
        QCOMPARE(seen, pieces);
        QCOMPARE(*label, title);
        QCOMPARE(previewTitle, title.trimmed());
        QVERIFY(!query->isOpen());
        for (int n = 1; n <= params; ++n)
            QCOMPARE(query->param(QStringLiteral("data%1").arg(n)).toDate(),
                     n % 2 ? QDate(2024, 3, 1) : QDate(2024, 4, 1));
    }

    // The production summary: a header and a line per row, the operation with its colour, the
    // kind in words; the caption counts the lines written.
    void exportSummary() {
        Plant plant;
        plant.setMarch();
        Form18->setProductKind(TForm18::AllKinds);
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        Form18->Button6->click();
        qunsetenv("TABEL_EXPORT_DIR");
        QCOMPARE(Form18->Button6->text(), QStringLiteral("Excel (3 из 3)"));
        QVERIFY(!Form18->XLS_Rep.isOpen());
        const XlsxSheet sheet = readXlsx(Form18->lastExport());
        const auto text = [&sheet](const char* ref) { return sheet.cells.value(QLatin1String(ref)).value; };
        QCOMPARE((QStringList{text("A1"), text("B1"), text("C1"), text("D1"), text("E1")}),
                 (QStringList{"Наименование", "Операция", "Вид продукции", "Коробки", "Кол-во"}));
        QStringList lines;
        for (int row = 2; row <= 4; ++row) {
            QStringList line;
            for (const char* col : {"A", "B", "C", "D", "E"})
                line << sheet.cells.value(QStringLiteral("%1%2").arg(QLatin1String(col)).arg(row)).value;
            lines << line.join('|');
        }
        lines.sort();
        QCOMPARE(lines, (QStringList{"Кронштейны|Резка (грунт)|Заготовки|6|6",
                                     "Кронштейны|Сварка (цвет: 1016)|Готовая продукция|4|4",
                                     "Кронштейны|Сварка|Готовая продукция|10|10"}));
        QVERIFY(!sheet.cells.contains("A5"));
    }

    // The operation text by colour.
    void operationText_data() {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "Сварка";
        QTest::newRow("negative") << -3 << "Сварка";
        QTest::newRow("primer") << 1 << "Сварка (грунт)";
        QTest::newRow("RAL") << 1016 << "Сварка (цвет: 1016)";
    }
    void operationText() {
        QFETCH(int, color);
        QFETCH(QString, text);
        QCOMPARE(TForm18::operationText(QStringLiteral("Сварка"), color), text);
    }
};

QTEST_MAIN(TestReportsWindow)
#include "tst_reports_window.moc"
