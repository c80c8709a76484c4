// The piece-work timesheet and its sister timesheets as the office uses them at the month's
// end: the day columns of the month, each worker's hours and money, the month's totals, the
// rebuild of the auxiliary rows from the records, and the export to a spreadsheet.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/Xlsx.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/Unit27.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kFirstDayColumn = 2;

// March 2024. Иванов: two shift records (8 h for 15.00 on the 1st, 4 h for 38.00 on the 2nd),
// auxiliary works by day (3 h at 150 on the 4th) and by night (2 h at 180 on the 5th).
// Петров: 5 h at the average piece rate (100 an hour) on the 6th. The hours grid is in step.
struct Month : LoggedIn {
    Month() {
        Fixtures::addWorker(db, 11, "Иванов И.И.");
        Fixtures::addWorker(db, 12, "Петров П.П.");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        db.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values(701, 2, 0, 601)");
    }
    void withMarch() {
        Fixtures::addShiftRecord(db, {11, 601, 701, QDate(2024, 3, 1), 1, 8, 10, 0, 1.5});
        Fixtures::addShiftRecord(db, {11, 601, 701, QDate(2024, 3, 2), 2, 4, 20, 1, 2});
        aux(11, 7777, "2024-03-04", 3, 150, 0);
        aux(11, 7777, "2024-03-05", 2, 180, 1);
        aux(12, 7778, "2024-03-06", 5, 100, 0);
        MonthRebuild::shifts(3, 2024);
        MonthRebuild::auxiliary(3, 2024);
    }
    void aux(int worker, int type, const char* date, int hours, double price, int night) const {
        db.exec(
            QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, "
                           "i_smena, cnt, price, i_holiday, i_night) values(100, %1, %2, '%3', "
                           "extract(month from date '%3'), extract(year from date '%3'), 1, %4, %5, 0, %6)")
                .arg(type)
                .arg(worker)
                .arg(date)
                .arg(hours)
                .arg(price)
                .arg(night));
    }
    // The timesheet of a menu item, with `step` done while it is up.
    void open(QAction* item, std::function<void()> step) {
        user.steps << [step](QDialog*) { step(); };
        item->trigger();
    }
    static void choose(int month, int year) {
        const int index = Form27->DBLookupComboBox1->findData(year);
        QVERIFY(index >= 0);
        Form27->DBLookupComboBox1->setCurrentIndex(index);
        Form27->ComboBox1->setCurrentIndex(month - 1);
    }
};

// The lines the window shows: name, day/night, hours, money, money per hour and the days
// with hours ("1:8 2:4").
QStringList lines() {
    const Dataset& ds = Form27->current();
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row) {
        QStringList days;
        for (int d = 1; d <= 31; ++d) {
            const QVariant v = ds.valueAt(row, QStringLiteral("d%1").arg(d));
            if (!v.isNull()) days << QStringLiteral("%1:%2").arg(d).arg(v.toString());
        }
        const auto text = [&](const char* field, int column) {
            return Form27->DBGrid1->model()->index(row, column).data().toString() +
                   (ds.hasField(field) ? QString() : QStringLiteral("-"));
        };
        out << QStringList{text("fio", 0),      text("s_night", 1),        text("i_time", 34),
                           text("f_price", 33), text("average_price", 35), days.join(' ')}
                   .join('|');
    }
    return out;
}

QStringList totals() {
    return {Form27->DBText1->text(), Form27->DBText2->text(), Form27->DBText3->text(),
            Form27->DBText4->text()};
}

// Spreadsheet column letters: 1 "A", 27 "AA".
QString cellRef(int column, int row) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

} // namespace

class TestPieceworkTimesheet : public QObject {
    Q_OBJECT
private slots:
    // The month's days are shown, the days past its end hidden; Saturdays and Sundays red.
    void dayColumns_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<int>>("weekend"); // among the first seven days
        QTest::newRow("February of a common year") << 2 << 2025 << 28 << QList<int>{1, 2};
        QTest::newRow("February of a leap year") << 2 << 2024 << 29 << QList<int>{3, 4};
        QTest::newRow("March") << 3 << 2024 << 31 << QList<int>{2, 3};
        QTest::newRow("April") << 4 << 2024 << 30 << QList<int>{6, 7};
        QTest::newRow("December") << 12 << 2024 << 31 << QList<int>{1, 7};
    }
    void dayColumns() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QFETCH(QList<int>, weekend);
        Month t;
        t.open(Form1->N9, [&] {
            Month::choose(month, year);
            QAbstractItemModel* model = Form27->DBGrid1->model();
            for (int d = 1; d <= 31; ++d)
                QCOMPARE(Form27->DBGrid1->isColumnHidden(kFirstDayColumn + d - 1), d > days);
            for (int d = 1; d <= 7; ++d) {
                const QVariant colour =
                    model->headerData(kFirstDayColumn + d - 1, Qt::Horizontal, Qt::ForegroundRole);
                QCOMPARE(colour.isValid() && colour.value<QColor>() == QColor(Qt::red), weekend.contains(d));
            }
            // The totals stand apart; the mode shows no day/night column.
            QVERIFY(Form27->DBGrid1->isColumnHidden(1));
            QVERIFY(!Form27->DBGrid1->isColumnHidden(35));
            QCOMPARE(model->headerData(33, Qt::Horizontal).toString(), QStringLiteral("Итого (р.)"));
            const auto* source = static_cast<DatasetModel*>(model);
            for (int column : {33, 34, 35})
                QVERIFY(source->columns()[column].background.isValid());
        });
    }

    // Each timesheet's lines: piece work from the shift records, auxiliary works and the average
    // piece rate day and night apart, and the general one adding everything of the worker.
    void modes_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("piece work") << "N9"
                                    << "Табель сделка (27)"
                                    << QStringList{"Иванов И.И.|-|12|53.00|4.42|1:8 2:4"};
        QTest::newRow("auxiliary works")
            << "N20"
            << "Табель хоз. работы (27)"
            << QStringList{"Иванов И.И.|дн.|3|450.00|150.00|4:3", "Иванов И.И.|ноч.|2|360.00|180.00|5:2"};
        QTest::newRow("average piece rate")
            << "N18"
            << "Табель ср. сдельная (27)" << QStringList{"Петров П.П.|дн.|5|500.00|100.00|6:5"};
        QTest::newRow("general") << "N17"
                                 << "Общий табель (27)"
                                 << QStringList{"Иванов И.И.|-|17|863.00|-|1:8 2:4 4:3 5:2",
                                                "Петров П.П.|-|5|500.00|-|6:5"};
    }
    void modes() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        Month t;
        t.withMarch();
        auto* action = Form1->findChild<QAction*>(item);
        QVERIFY(action);
        const bool night = item == "N20" || item == "N18";
        t.open(action, [&] {
            QCOMPARE(Form27->windowTitle(), caption);
            Month::choose(3, 2024);
            QCOMPARE(lines(), expected);
            QCOMPARE(Form27->DBGrid1->isColumnHidden(1), !night);
            QCOMPARE(Form27->DBGrid1->isColumnHidden(35), item == "N17");
            // The month's totals, whatever the mode: "Ср. сдел.:", "Хоз. работы:", "Сделка:", "Итого:".
            QCOMPARE(totals(), (QStringList{"500.00", "810.00", "53.00", "1363.00"}));
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(!Form27->current().isOpen());
    }

    // Records that earn nothing are left out of the totals; a month without auxiliary work
    // still has its total, equal to the piece work (it went empty).
    void totalsWithoutAuxiliaryWork() {
        Month t;
        Fixtures::addShiftRecord(t.db, {11, 601, 701, QDate(2024, 4, 10), 1, 8, 10, 0, 2.5});
        Fixtures::addShiftRecord(t.db, {11, 601, 701, QDate(2024, 4, 11), 1, 8, 10, 0, 0});
        t.aux(11, 7777, "2024-05-03", 2, 150, 0);
        t.aux(11, 7777, "2024-04-12", 0, 150, 0);
        MonthRebuild::shifts(4, 2024);
        t.open(Form1->N9, [&] {
            Month::choose(4, 2024);
            QCOMPARE(totals(), (QStringList{"", "", "25.00", "25.00"}));
            QCOMPARE(lines(), QStringList{"Иванов И.И.|-|16|25.00|1.56|10:8 11:8"});
            // A month of auxiliary work only: the total is that work.
            Month::choose(5, 2024);
            QCOMPARE(totals(), (QStringList{"", "300.00", "", "300.00"}));
        });
    }

    // December runs from the 1st to the last day, not into January; November stays out.
    void december() {
        Month t;
        Fixtures::addShiftRecord(t.db, {11, 601, 701, QDate(2024, 12, 31), 1, 8, 10, 0, 2});
        Fixtures::addShiftRecord(t.db, {11, 601, 701, QDate(2025, 1, 1), 1, 4, 10, 0, 3});
        t.aux(11, 7777, "2024-12-01", 2, 150, 0);
        t.aux(11, 7777, "2024-11-30", 5, 150, 0);
        MonthRebuild::shifts(12, 2024);
        MonthRebuild::auxiliary(12, 2024);
        t.open(Form1->N17, [&] {
            Month::choose(12, 2024);
            QCOMPARE(lines(), QStringList{"Иванов И.И.|-|10|320.00|-|1:2 31:8"});
            QCOMPARE(totals(), (QStringList{"", "300.00", "20.00", "320.00"}));
        });
    }

    // "Перестроить" makes the auxiliary rows again from the records: a record deleted in the
    // database takes its hours away; "Обновить" alone only reads the grid again.
    void rebuildAfterDeletedRecord() {
        Month t;
        t.withMarch();
        t.db.exec("delete from accounts_dep.fatigue where i_night=1");
        t.aux(12, 7777, "2024-03-07", 6, 150, 0);
        bool busyWhileRebuilding = false;
        t.open(Form1->N20, [&] {
            Month::choose(3, 2024);
            QCOMPARE(lines().size(), 2);
            Form27->Button2->click();
            QCOMPARE(lines(),
                     (QStringList{"Иванов И.И.|дн.|3|450.00|150.00|4:3", "Иванов И.И.|ноч.|||0.00|5:2"}));
            QTimer::singleShot(0, [&] {
                busyWhileRebuilding = !Form27->Button1->isEnabled() && !Form27->Button3->isEnabled() &&
                                      !Form27->ComboBox1->isEnabled() && Form27->ProgressBar1->isVisible();
            });
            Form27->Button1->click();
            QCOMPARE(lines(), (QStringList{"Иванов И.И.|дн.|3|450.00|150.00|4:3",
                                           "Петров П.П.|дн.|6|900.00|150.00|7:6"}));
            QVERIFY(Form27->Button1->isEnabled());
            QVERIFY(!Form27->ProgressBar1->isVisible());
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(busyWhileRebuilding);
        // Piece-work rows and other months stay as they were.
        QCOMPARE(t.count("select count(*) from accounts_dep.h_tabel where smena>0"), 2);
        QCOMPARE(t.count("select count(*) from accounts_dep.h_tabel where month=3 and year=2024 and smena=0"),
                 3);
    }

    // A rebuild the database refuses halfway leaves the month's rows as they were, and the
    // office reads the database's own words.
    void rebuildRefused() {
        Month t;
        t.withMarch();
        t.db.exec("delete from accounts_dep.fatigue where i_night=1");
        t.db.exec("create function accounts_dep.refuse() returns trigger language plpgsql as $$ begin "
                  "raise exception 'табель закрыт для записи'; end $$");
        t.db.exec("create trigger refuse before insert on accounts_dep.h_tabel for each row execute function "
                  "accounts_dep.refuse()");
        const QString rows =
            "select string_agg(concat_ws(',', w_id, i_type, i_night, d4, d5, d6), ' ' order by "
            "w_id, i_type, i_night) from accounts_dep.h_tabel where smena=0";
        const QString before = t.db.scalar(rows).toString();
        t.open(Form1->N20, [&] {
            Month::choose(3, 2024);
            Form27->Button1->click();
            QCOMPARE(lines().size(), 2);
            QVERIFY(Form27->Button1->isEnabled());
            QVERIFY(!Form27->ProgressBar1->isVisible());
        });
        QCOMPARE(t.db.scalar(rows).toString(), before);
        QCOMPARE(t.user.shown.size(), 1);
        QCOMPARE(t.user.shown[0].kind, QStringLiteral("standardError"));
        QVERIFY2(t.user.shown[0].text.contains("табель закрыт для записи"), qPrintable(t.user.shown[0].text));
    }

    // Opening in a year without hours-grid rows: the year is in the list and chosen, the list
    // runs from the first year with rows to next year, and the rebuild works in it.
    void yearWithoutRows() {
        Month t;
        t.withMarch();
        const QDate today = QDate::currentDate();
        t.aux(11, 7777, qPrintable(QDate(today.year(), today.month(), 1).toString(Qt::ISODate)), 7, 150, 0);
        t.open(Form1->N20, [&] {
            QCOMPARE(Form27->ComboBox1->currentIndex(), today.month() - 1);
            QCOMPARE(Form27->year(), today.year());
            QCOMPARE(Form27->DBLookupComboBox1->currentText(), QString::number(today.year()));
            QCOMPARE(Form27->DBLookupComboBox1->itemData(0).toInt(), 2024);
            const int last = Form27->DBLookupComboBox1->count() - 1;
            QCOMPARE(Form27->DBLookupComboBox1->itemData(last).toInt(), today.year() + 1);
            QVERIFY(lines().isEmpty());
            Form27->Button1->click();
            QCOMPARE(lines(), QStringList{"Иванов И.И.|дн.|7|1050.00|150.00|1:7"});
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
    }

    // "Excel": the title, the header row and one row per line, numbers as number cells; the
    // window's commands are off while it writes, and it does not close under it.
    void exportReadBack_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fileTitle");
        QTest::addColumn<QStringList>("firstLine"); // A, B, C (day 1), G (day 5), AH, AI, AJ
        QTest::newRow("piece work") << "N9"
                                    << "Табель сделка март 2024"
                                    << QStringList{"Иванов И.И.", "", "#8", "", "#12", "#53", "#4.42"};
        QTest::newRow("auxiliary works") << "N20"
                                         << "Табель хоз. работы март 2024"
                                         << QStringList{"Иванов И.И.", "дн.", "", "", "#3", "#450", "#150"};
        QTest::newRow("general") << "N17"
                                 << "Общий табель март 2024"
                                 << QStringList{"Иванов И.И.", "", "#8", "#2", "#17", "#863", ""};
    }
    void exportReadBack() {
        QFETCH(QString, item);
        QFETCH(QString, fileTitle);
        QFETCH(QStringList, firstLine);
        Month t;
        t.withMarch();
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        bool busyWhileWriting = false;
        int lineCount = 0;
        t.open(Form1->findChild<QAction*>(item), [&] {
            Month::choose(3, 2024);
            lineCount = Form27->current().recordCount();
            Form27->current().setRecNo(lineCount);
            QTimer::singleShot(0, [&] {
                busyWhileWriting = !Form27->Button1->isEnabled() && !Form27->Button2->isEnabled() &&
                                   !Form27->Button4->isEnabled() && !Form27->DBLookupComboBox1->isEnabled();
                Form27->reject(); // Esc: the window waits for the export to end
            });
            Form27->Button3->click();
            QVERIFY(Form27->isVisible());
            QCOMPARE(Form27->Button3->text(), QStringLiteral("Excel (%1 из %1)").arg(lineCount));
            QVERIFY(Form27->Button3->isEnabled());
            QCOMPARE(Form27->current().recNo(), lineCount); // the grid stays on its line
        });
        qunsetenv("TABEL_EXPORT_DIR");
        QCOMPARE(Form27->Button3->text(), QStringLiteral("Excel"));
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(busyWhileWriting);
        const QString file = Form27->lastExport();
        QVERIFY(file.startsWith(folder.path()));
        QVERIFY2(QFileInfo(file).fileName().startsWith(fileTitle), qPrintable(file));

        const XlsxSheet sheet = readXlsx(file);
        const auto cell = [&sheet](int column, int row) {
            const XlsxCell c = sheet.cells.value(cellRef(column, row));
            return c.isNumber ? QStringLiteral("#") + c.value : c.value;
        };
        QCOMPARE(cell(1, 1), QStringLiteral("Март 2024"));
        QVERIFY(sheet.cells.value("A1").bold);
        QCOMPARE(cell(1, 2), QStringLiteral("Фамилия И.О."));
        for (int d = 1; d <= 31; ++d)
            QCOMPARE(cell(d + 2, 2), QStringLiteral("#%1").arg(d));
        QCOMPARE(cell(34, 2), QStringLiteral("Итого (ч.)"));
        QCOMPARE(cell(35, 2), QStringLiteral("Итого (р.)"));
        QCOMPARE(cell(36, 2), item == "N17" ? QString() : QStringLiteral("Час (р.)"));
        QVERIFY(sheet.cells.value("AI2").bold);
        QCOMPARE((QStringList{cell(1, 3), cell(2, 3), cell(3, 3), cell(7, 3), cell(34, 3), cell(35, 3),
                              cell(36, 3)}),
                 firstLine);
        QVERIFY(!sheet.cells.value("A3").bold);
        // One row per line, nothing after them.
        for (int row = 3; row < 3 + lineCount; ++row)
            QVERIFY(!cell(1, row).isEmpty());
        QVERIFY(cell(1, 3 + lineCount).isEmpty());
    }
};

QTEST_MAIN(TestPieceworkTimesheet)
#include "tst_piecework_timesheet.moc"
