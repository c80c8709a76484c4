// The general payroll timesheet as the office uses it at the month's end: each worker's money by
// nomenclature group with the group's "ИТОГО:", the export, and its agreement with the month's
// "Итого:" of the piece-work timesheet.
#include "journal/Unit1.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/TestDatabase.h"
#include "support/Xlsx.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "ui/GroupedGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Workers Иванов (11), Петров (12) and a second Иванов И.И. (13); groups "Кронштейны" (100) and
// "Анкеры" (101), each with a product and an operation.
struct Payroll : LoggedIn {
    Payroll() {
        Fixtures::addWorker(db, 11, "Иванов И.И.");
        Fixtures::addWorker(db, 12, "Петров П.П.");
        Fixtures::addWorker(db, 13, "Иванов И.И.");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 101, "Анкеры");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addProduct(db, 602, "АН-1", 101);
        db.exec(
            "insert into accounts_dep.oper(id, vid, naimen, i_id) values(701, 2, 0, 601), (702, 2, 0, 602)");
    }
    // A shift record of `pieces` at `rate`.
    void shift(int worker, int product, const QDate& date, int pieces, double rate, int rejects = 0) const {
        Fixtures::addShiftRecord(db, {worker, product, product + 100, date, 1, 8, pieces, rejects, rate});
    }
    // An auxiliary work record (7777) or one at the average piece rate (7778); group 0 is none.
    void aux(int worker, int type, const QDate& date, int hours, double price, int group) const {
        db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, "
                               "cnt, price) values(%1, %2, %3, '%4', %5, %6, %7, %8)")
                    .arg(group ? QString::number(group) : QStringLiteral("null"))
                    .arg(type)
                    .arg(worker)
                    .arg(date.toString(Qt::ISODate))
                    .arg(date.month())
                    .arg(date.year())
                    .arg(hours)
                    .arg(price));
    }
    void open(QAction* item, std::function<void()> step) {
        user.steps << [step](QDialog*) { step(); };
        item->trigger();
    }
};

void choose(QComboBox* months, QComboBox* years, int month, int year) {
    const int index = years->findData(year);
    QVERIFY(index >= 0);
    years->setCurrentIndex(index);
    months->setCurrentIndex(month - 1);
}

// The grid as read: "title", "name|sum|sum without coefficient" and "ИТОГО:|sum|sum"; bold
// lines marked with "*".
QStringList gridLines() {
    QStringList out;
    const GroupedModel* model = Form30->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        const bool bold = model->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
        out << (bold ? QStringLiteral("*") : QString()) + cells.join('|');
    }
    return out;
}

// The sum of "Сумма" over every line of the month.
double monthSum() {
    double sum = 0;
    for (int row = 0; row < Form30->H_Tabel.recordCount(); ++row)
        sum += Form30->H_Tabel.valueAt(row, QStringLiteral("sum_all")).toDouble();
    return sum;
}

} // namespace

class TestPayrollTimesheet : public QObject {
    Q_OBJECT
private slots:
    // March 2024: the lines by group, worker by worker.
    void lines_data() {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("auxiliary and piece work on one day")
            << "same day"
            << QStringList{"*Кронштейны", "Иванов И.И.|2000.00|1666.67", "*ИТОГО:|2000.00|1666.67"};
        QTest::newRow("namesakes keep a line each")
            << "namesakes"
            << QStringList{"*Кронштейны", "Иванов И.И.|150.00|125.00", "Иванов И.И.|300.00|250.00",
                           "*ИТОГО:|450.00|375.00"};
        QTest::newRow("a worker gone from the list keeps his pay under his ERP name")
            << "gone" << QStringList{"*Кронштейны", "Петров П.П.|120.00|100.00", "*ИТОГО:|120.00|100.00"};
        QTest::newRow("a worker in two groups")
            << "two groups"
            << QStringList{"*Анкеры",     "Петров П.П.|60.00|50.00",   "*ИТОГО:|60.00|50.00",
                           "*Кронштейны", "Петров П.П.|120.00|100.00", "*ИТОГО:|120.00|100.00"};
    }
    void lines() {
        QFETCH(QString, records);
        QFETCH(QStringList, expected);
        Payroll t;
        if (records == "same day") {
            t.aux(11, 7777, QDate(2024, 3, 4), 10, 100, 100);
            t.shift(11, 601, QDate(2024, 3, 4), 100, 10);
        } else if (records == "namesakes") {
            t.shift(11, 601, QDate(2024, 3, 4), 10, 15);
            t.shift(13, 601, QDate(2024, 3, 5), 20, 15);
        } else if (records == "gone") {
            t.shift(12, 601, QDate(2024, 3, 4), 10, 12);
            t.db.exec("delete from accounts_dep.person where id=12");
        } else {
            t.shift(12, 601, QDate(2024, 3, 4), 10, 12);
            t.aux(12, 7778, QDate(2024, 3, 6), 1, 60, 101);
        }
        t.shift(11, 601, QDate(2024, 4, 1), 10, 99); // another month
        t.open(Form1->N23, [&] {
            QCOMPARE(Form30->windowTitle(), QStringLiteral("Общий табель ЗП (30)"));
            choose(Form30->ComboBox1, Form30->DBLookupComboBox1, 3, 2024);
            QCOMPARE(gridLines(), expected);
            // "Обновить" reads the records again.
            t.shift(12, 601, QDate(2024, 3, 20), 1, 5);
            Form30->Button1->click();
            QCOMPARE(gridLines().size(),
                     expected.size() + (records == "two groups" || records == "gone" ? 0 : 1));
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(!Form30->H_Tabel.isOpen());
    }

    // Every rouble of the piece-work timesheet's "Итого:" stands under one group: assistants,
    // painting operators and crew assistants under "Вспомогательные работы" with their reserved
    // products, money of a product without a group, of a product booked to something that is
    // not a group and of auxiliary work without a group under "Без группы".
    void groupsAddUpToTheMonthTotal() {
        Payroll t;
        const QDate day(2024, 3, 12);
        t.shift(11, 601, day, 10, 15);
        t.shift(12, 602, day, 7, 2.5, 1);
        for (int reserved : {7779, 7780, 7781})
            Fixtures::addShiftRecord(
                t.db, {12, reserved, reserved, day.addDays(1), 1, 4, 1, 0, 100.0 + reserved % 10});
        Fixtures::addProduct(t.db, 603, "Б/Г", 0);
        t.db.exec("update cmn_gds_and_srv.gds_and_srv set id_class_item=null where id=603");
        Fixtures::addProduct(t.db, 604, "КОРЕНЬ", 1); // the classifier's root, not a group
        t.db.exec(
            "insert into accounts_dep.oper(id, vid, naimen, i_id) values(703, 2, 0, 603), (704, 2, 0, 604)");
        t.shift(13, 603, day, 3, 11);
        t.shift(13, 604, day, 2, 7);
        t.aux(11, 7777, day, 3, 150, 100);
        t.aux(13, 7778, day, 2, 120, 2);
        t.aux(12, 7777, day, 1, 90, 0);
        // Records that earn nothing count neither here nor there.
        t.shift(11, 601, day, 0, 5, 1);
        t.aux(11, 7777, day, 4, 0, 100);
        t.shift(11, 601, QDate(2024, 2, 29), 10, 15);

        QString pieceWorkTotal;
        t.open(Form1->N17, [&] {
            choose(Form27->ComboBox1, Form27->DBLookupComboBox1, 3, 2024);
            pieceWorkTotal = Form27->DBText4->text();
        });
        QCOMPARE(pieceWorkTotal, QStringLiteral("1302.00"));
        t.open(Form1->N23, [&] {
            choose(Form30->ComboBox1, Form30->DBLookupComboBox1, 3, 2024);
            QCOMPARE(QString::number(monthSum(), 'f', 2), pieceWorkTotal);
            QCOMPARE(
                gridLines(),
                (QStringList{"*Анкеры", "Петров П.П.|15.00|12.50", "*ИТОГО:|15.00|12.50",
                             "*Вспомогательные работы", "Иванов И.И.|240.00|200.00",
                             "Петров П.П.|310.00|258.33", "*ИТОГО:|550.00|458.33", "*Кронштейны",
                             "Иванов И.И.|600.00|500.00", "*ИТОГО:|600.00|500.00", "*Без группы",
                             "Иванов И.И.|47.00|39.17", "Петров П.П.|90.00|75.00", "*ИТОГО:|137.00|114.17"}));
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
    }

    // The month's condition on the date is applied to the records before the views sum them,
    // so a month costs the reading of that month only, however many years the tables hold.
    void viewsFilterTheMonthBeforeSumming_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("records");
        QTest::newRow("auxiliary work") << "accounts_dep.v_nom_f"
                                        << "fatigue";
        QTest::newRow("shift records") << "accounts_dep.v_nom_s"
                                       << "smena";
    }
    void viewsFilterTheMonthBeforeSumming() {
        QFETCH(QString, view);
        QFETCH(QString, records);
        TestDatabase db;
        const QVariantList plan = db.column(QStringLiteral("explain select * from %1 where d_date >= "
                                                           "'2024-03-01' and d_date < '2024-04-01'")
                                                .arg(view));
        int aggregate = -1, scan = -1, condition = -1;
        for (int i = 0; i < plan.size(); ++i) {
            const QString line = plan[i].toString();
            if (aggregate < 0 && line.contains(QStringLiteral("Aggregate"))) aggregate = i;
            if (line.contains(QStringLiteral(" on %1 ").arg(records))) scan = i;
            if (line.contains(QStringLiteral("'2024-03-01'::date"))) condition = i;
        }
        const QString text = [&plan] {
            QStringList lines;
            for (const QVariant& v : plan)
                lines << v.toString();
            return lines.join('\n');
        }();
        QVERIFY2(aggregate >= 0 && scan > aggregate, qPrintable(text));
        QVERIFY2(condition > aggregate, qPrintable(text));
    }

    // "Excel": the header, a title row per group, its lines and its "ИТОГО:", and the grand
    // "ИТОГО:"; numbers as number cells; the window's commands are off while it writes, and
    // it does not close under it. An empty month leaves row 3 empty and writes zeros.
    void exportReadBack_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("rows"); // columns A..D of rows 1.., "#" before a number
        QTest::newRow("a month with two groups and namesakes")
            << 3
            << QStringList{"Март 2024||",
                           "Общая ЗП|Фамилия И.О.|Сумма (р.)|Сумма без РК (р.)",
                           "Анкеры|||",
                           "|Петров П.П.|#60|#50",
                           "|ИТОГО:|#60|#50",
                           "Кронштейны|||",
                           "|Иванов И.И.|#150|#125",
                           "|Иванов И.И.|#300.5|#250.42",
                           "|ИТОГО:|#450.5|#375.42",
                           "ИТОГО:||#510.5|#425.42",
                           "|||"};
        QTest::newRow("an empty month")
            << 4 << QStringList{"Апрель 2024||", "Общая ЗП|Фамилия И.О.|Сумма (р.)|Сумма без РК (р.)",
                                "|||",           "|ИТОГО:|#0|#0",
                                "ИТОГО:||#0|#0", "|||"};
    }
    void exportReadBack() {
        QFETCH(int, month);
        QFETCH(QStringList, rows);
        Payroll t;
        t.shift(11, 601, QDate(2024, 3, 4), 10, 15);
        t.shift(13, 601, QDate(2024, 3, 5), 20, 15);
        t.aux(13, 7777, QDate(2024, 3, 5), 1, 0.5, 100);
        t.aux(12, 7778, QDate(2024, 3, 6), 1, 60, 101);
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        bool busyWhileWriting = false;
        QString firstCaption;
        t.open(Form1->N23, [&] {
            choose(Form30->ComboBox1, Form30->DBLookupComboBox1, month, 2024);
            QTimer::singleShot(0, [&] {
                firstCaption = Form30->Button2->text();
                busyWhileWriting = !Form30->Button1->isEnabled() && !Form30->Button3->isEnabled() &&
                                   !Form30->ComboBox1->isEnabled() && !Form30->DBLookupComboBox1->isEnabled();
                Form30->reject(); // Esc: the window waits for the export to end
            });
            Form30->Button2->click();
            QVERIFY(Form30->isVisible());
            QVERIFY(Form30->Button2->isEnabled());
            QVERIFY(Form30->Button2->text().endsWith(QStringLiteral(" из ...)")));
        });
        qunsetenv("TABEL_EXPORT_DIR");
        QCOMPARE(Form30->Button2->text(), QStringLiteral("Excel"));
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(busyWhileWriting);
        QCOMPARE(firstCaption, QStringLiteral("Excel (0 из ...)"));
        const QString file = Form30->lastExport();
        QVERIFY(file.startsWith(folder.path()));
        QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("Общий табель ЗП ")), qPrintable(file));

        const XlsxSheet sheet = readXlsx(file);
        QStringList read;
        for (int row = 1; row <= rows.size(); ++row) {
            QStringList cells;
            for (const char* column : {"A", "B", "C", "D"}) {
                const XlsxCell c = sheet.cells.value(QStringLiteral("%1%2").arg(column).arg(row));
                cells << (c.isNumber ? QStringLiteral("#") + c.value : c.value);
            }
            read << cells.join('|');
        }
        rows[0] += '|';
        QCOMPARE(read, rows);
        // Titles, headers and totals bold; the lines not.
        QVERIFY(sheet.cells.value("A1").bold);
        QVERIFY(sheet.cells.value("D2").bold);
        QVERIFY(sheet.cells.value(QStringLiteral("C%1").arg(rows.size() - 1)).bold);
        if (month == 3) {
            QVERIFY(sheet.cells.value("A3").bold);
            QVERIFY(!sheet.cells.value("B4").bold && !sheet.cells.value("C4").bold);
        }
    }
};

QTEST_MAIN(TestPayrollTimesheet)
#include "tst_payroll_timesheet.moc"
