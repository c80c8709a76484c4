// The timesheet by nomenclature group as the office reads it at the month's end: each group's
// workers with their hours per day, money and money per hour, the group's footer, the day
// columns of the month, and the export with a section per group and the grand total.
#include "journal/Unit1.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/Xlsx.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/Unit31.h"
#include "ui/GroupedGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kFirstDayColumn = 3;

// March 2024, auxiliary works. "Кронштейны" (100): Иванов by day on the 4th, 3 h at 150.
// "Опоры" (200): Иванов by day on the 5th, 2 h at 180; Сидоров on the 8th, 4 h at 120.
// Another "Опоры" (300): Иванов by night on the 7th, 1 h at 200; Петров on the 6th, 5 h at 100.
// Иванов thus works in three groups, by day in two of them. At the average piece rate:
// Петров for "Кронштейны" on the 11th, 3 h at 90.
struct Month : LoggedIn {
    Month() {
        Fixtures::addWorker(db, 11, "Иванов И.И.");
        Fixtures::addWorker(db, 12, "Петров П.П.");
        Fixtures::addWorker(db, 13, "Сидоров С.С.");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 200, "Опоры");
        Fixtures::addGroup(db, 300, "Опоры");
    }
    void withMarch() {
        aux(11, 100, 7777, "2024-03-04", 3, 150, 0);
        aux(11, 200, 7777, "2024-03-05", 2, 180, 0);
        aux(13, 200, 7777, "2024-03-08", 4, 120, 0);
        aux(11, 300, 7777, "2024-03-07", 1, 200, 1);
        aux(12, 300, 7777, "2024-03-06", 5, 100, 0);
        aux(12, 100, 7778, "2024-03-11", 3, 90, 0);
        MonthRebuild::auxiliary(3, 2024);
    }
    void aux(int worker, int group, int type, const char* date, int hours, double price, int night) const {
        db.exec(
            QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, "
                           "i_smena, cnt, price, i_holiday, i_night) values(%1, %2, %3, '%4', "
                           "extract(month from date '%4'), extract(year from date '%4'), 1, %5, %6, 0, %7)")
                .arg(group)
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
        const int index = Form31->DBLookupComboBox1->findData(year);
        QVERIFY(index >= 0);
        Form31->DBLookupComboBox1->setCurrentIndex(index);
        Form31->ComboBox1->setCurrentIndex(month - 1);
    }
};

// What the grid shows, line by line: "# group" for a group's title, "name|day/night|hours|
// money|money per hour|days with hours (4:3)" for a line, "ИТОГО:|money" for its footer.
QStringList shown() {
    const GroupedModel* model = Form31->grouped();
    const auto text = [model](int row, int column) { return model->index(row, column).data().toString(); };
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) {
        switch (model->kindOf(row)) {
        case GroupedModel::Kind::Title:
            out << QStringLiteral("# ") + text(row, 1);
            break;
        case GroupedModel::Kind::Line: {
            QStringList days;
            for (int d = 1; d <= 31; ++d)
                if (!text(row, kFirstDayColumn + d - 1).isEmpty())
                    days << QStringLiteral("%1:%2").arg(d).arg(text(row, kFirstDayColumn + d - 1));
            out << QStringList{text(row, 1),  text(row, 2),  text(row, 35),
                               text(row, 34), text(row, 36), days.join(' ')}
                       .join('|');
            break;
        }
        case GroupedModel::Kind::Footer:
            out << text(row, 1) + '|' + text(row, 34);
            break;
        }
    }
    return out;
}

// Spreadsheet column letters: 1 "A", 27 "AA".
QString cellRef(int column, int row) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Exports the month shown and reads the workbook back.
XlsxSheet exported(const QString& folder) {
    Form31->Button2->click();
    return readXlsx(Form31->lastExport().startsWith(folder) ? Form31->lastExport() : QString());
}

// A cell as read back: numbers marked "#" and shown to 15 digits as the spreadsheet shows
// them (the file may store 85.71 as 85.70999999999999), bold ones "*".
QString cell(const XlsxSheet& sheet, int column, int row) {
    const XlsxCell c = sheet.cells.value(cellRef(column, row));
    const QString value =
        c.isNumber ? QStringLiteral("#") + QString::number(c.value.toDouble(), 'g', 15) : c.value;
    return (c.bold ? QStringLiteral("*") : QString()) + value;
}

// Sheet rows from row 3 on, as "group|worker|day/night|hours|money|money per hour", up to the
// first empty row after the grand total.
QStringList sheetRows(const XlsxSheet& sheet, int lastRow) {
    QStringList out;
    for (int row = 3; row <= lastRow; ++row)
        out << QStringList{cell(sheet, 1, row),  cell(sheet, 2, row),  cell(sheet, 3, row),
                           cell(sheet, 35, row), cell(sheet, 36, row), cell(sheet, 37, row)}
                   .join('|');
    return out;
}

} // namespace

class TestGroupTimesheet : public QObject {
    Q_OBJECT
private slots:
    // Each group's lines under its title, its footer with the lines' money; a worker of two
    // groups under each with that group's hours and money and the same money per hour; two
    // groups of one name stay two groups.
    void modes_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("auxiliary works") << "N22"
                                         << "Табель по ном. гр. хоз. работы (31)"
                                         << QStringList{"# Кронштейны",
                                                        "Иванов И.И.|дн.|3|450.00|162.00|4:3",
                                                        "ИТОГО:|450.00",
                                                        "# Опоры",
                                                        "Иванов И.И.|дн.|2|360.00|162.00|5:2",
                                                        "Сидоров С.С.|дн.|4|480.00|120.00|8:4",
                                                        "ИТОГО:|840.00",
                                                        "# Опоры",
                                                        "Иванов И.И.|ноч.|1|200.00|200.00|7:1",
                                                        "Петров П.П.|дн.|5|500.00|100.00|6:5",
                                                        "ИТОГО:|700.00"};
        QTest::newRow("average piece rate")
            << "N19"
            << "Табель по ном. гр. ср. сдельная (31)"
            << QStringList{"# Кронштейны", "Петров П.П.|дн.|3|270.00|90.00|11:3", "ИТОГО:|270.00"};
    }
    void modes() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        Month t;
        t.withMarch();
        auto* action = Form1->findChild<QAction*>(item);
        QVERIFY(action);
        t.open(action, [&] {
            QCOMPARE(Form31->windowTitle(), caption);
            Month::choose(3, 2024);
            QCOMPARE(shown(), expected);
            // The group is the grouping level, not a column of its own.
            QVERIFY(Form31->DBGridEh1->isColumnHidden(0));
            const GroupedModel* model = Form31->grouped();
            QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("!"));
            QCOMPARE(model->headerData(34, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QStringLiteral("Итого (р.)"));
            QVERIFY(model->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
            // A group's title runs across the grid, so a long name shows whole.
            QCOMPARE(Form31->DBGridEh1->columnSpan(0, 1), 36);
            QCOMPARE(Form31->DBGridEh1->columnSpan(1, 1), 1);
            // Records of the month added since are shown after "Обновить".
            t.aux(13, 100, Form31->Tag, "2024-03-12", 2, 100, 0);
            MonthRebuild::auxiliary(3, 2024);
            const int before = model->rowCount();
            Form31->Button1->click();
            QCOMPARE(model->rowCount(), before + 1);
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(!Form31->current().isOpen());
    }

    // The month's days in their colours, Saturdays and Sundays red, the 1st too when it is
    // one; days past the month's end keep their place with unseen values and a grey title.
    void dayColumns_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<int>>("weekend"); // among the first seven days
        QTest::newRow("February of a common year, the 1st a Saturday") << 2 << 2025 << 28 << QList<int>{1, 2};
        QTest::newRow("February of a leap year") << 2 << 2024 << 29 << QList<int>{3, 4};
        QTest::newRow("March") << 3 << 2024 << 31 << QList<int>{2, 3};
        QTest::newRow("April") << 4 << 2024 << 30 << QList<int>{6, 7};
        QTest::newRow("September, the 1st a Sunday") << 9 << 2024 << 30 << QList<int>{1, 7};
    }
    void dayColumns() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QFETCH(QList<int>, weekend);
        Month t;
        t.aux(11, 100, 7777, qPrintable(QDate(year, month, 1).toString(Qt::ISODate)), 3, 150, 0);
        MonthRebuild::auxiliary(month, year);
        t.open(Form1->N22, [&] {
            Month::choose(month, year);
            const GroupedModel* model = Form31->grouped();
            QCOMPARE(model->kindOf(1), GroupedModel::Kind::Line);
            const QColor unseen = Form31->DBGridEh1->palette().color(QPalette::Base);
            for (int d = 1; d <= 31; ++d) {
                const int column = kFirstDayColumn + d - 1;
                QVERIFY(!Form31->DBGridEh1->isColumnHidden(column));
                const QVariant title = model->headerData(column, Qt::Horizontal, Qt::ForegroundRole);
                const QVariant text = model->index(1, column).data(Qt::ForegroundRole);
                if (d > days) {
                    QCOMPARE(title.value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
                    QCOMPARE(text.value<QColor>(), unseen);
                } else if (d <= 7) {
                    const bool red = title.isValid() && title.value<QColor>() == QColor(Qt::red);
                    QCOMPARE(red, weekend.contains(d));
                    QCOMPARE(text, title);
                }
            }
        });
    }

    // "Excel": a section per group with its name, its lines and "ИТОГО:" with the group's money
    // from all its records of the month; then the grand total, each group counted once. Two
    // groups of one name are two sections. The money of a record the hours grid does not have
    // yet is in the group's amount, not in the grid's footer. Numbers are number cells.
    void exportReadBack() {
        Month t;
        t.withMarch();
        // Booked after the last rebuild: Петров for "Кронштейны", 2 h at 50.
        t.aux(12, 100, 7777, "2024-03-10", 2, 50, 0);
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        bool busyWhileWriting = false;
        XlsxSheet sheet;
        t.open(Form1->N22, [&] {
            Month::choose(3, 2024);
            QCOMPARE(shown().mid(0, 3),
                     (QStringList{"# Кронштейны", "Иванов И.И.|дн.|3|450.00|162.00|4:3", "ИТОГО:|450.00"}));
            QTimer::singleShot(0, [&] {
                busyWhileWriting = !Form31->Button1->isEnabled() && !Form31->Button2->isEnabled() &&
                                   !Form31->Button3->isEnabled() && !Form31->ComboBox1->isEnabled() &&
                                   !Form31->DBLookupComboBox1->isEnabled();
                Form31->reject(); // Esc: the window waits for the export to end
            });
            sheet = exported(folder.path());
            QVERIFY(Form31->isVisible());
            QVERIFY(Form31->Button2->isEnabled());
            QVERIFY(Form31->ComboBox1->isEnabled());
            QCOMPARE(Form31->Button2->text(), QStringLiteral("Excel (10 из ...)"));
        });
        qunsetenv("TABEL_EXPORT_DIR");
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(busyWhileWriting);
        // The button keeps its last progress until the next export.
        QCOMPARE(Form31->Button2->text(), QStringLiteral("Excel (10 из ...)"));
        QVERIFY2(
            QFileInfo(Form31->lastExport()).fileName().startsWith("Табель по ном. гр. хоз. работы март 2024"),
            qPrintable(Form31->lastExport()));

        QCOMPARE(cell(sheet, 1, 1), QStringLiteral("*Март 2024"));
        QCOMPARE(cell(sheet, 1, 2), QStringLiteral("*ХОЗ. РАБОТЫ"));
        QCOMPARE(cell(sheet, 2, 2), QStringLiteral("*Фамилия И.О."));
        for (int d = 1; d <= 31; ++d)
            QCOMPARE(cell(sheet, d + 3, 2), QStringLiteral("*#%1").arg(d));
        QCOMPARE(cell(sheet, 35, 2), QStringLiteral("*Итого (ч.)"));
        QCOMPARE(cell(sheet, 36, 2), QStringLiteral("*Итого (р.)"));
        QCOMPARE(cell(sheet, 37, 2), QStringLiteral("*Час (р.)"));
        QCOMPARE(sheetRows(sheet, 15), (QStringList{
                                           "*Кронштейны|||||",
                                           "|Иванов И.И.|дн.|#3|#450|#162",
                                           "|*ИТОГО:|||*#550|",
                                           "*Опоры|||||",
                                           "|Иванов И.И.|дн.|#2|#360|#162",
                                           "|Сидоров С.С.|дн.|#4|#480|#120",
                                           "|*ИТОГО:|||*#840|",
                                           "*Опоры|||||",
                                           "|Иванов И.И.|ноч.|#1|#200|#200",
                                           "|Петров П.П.|дн.|#5|#500|#85.71",
                                           "|*ИТОГО:|||*#700|",
                                           "*ИТОГО:||||*#2090|",
                                           "|||||",
                                       }));
        // The days of a line in their columns: Иванов's 4th in "Кронштейны", Петров's 6th.
        QCOMPARE(cell(sheet, 4 + 3, 4), QStringLiteral("#3"));
        QCOMPARE(cell(sheet, 3 + 3, 4), QString());
        QCOMPARE(cell(sheet, 6 + 3, 12), QStringLiteral("#5"));
    }

    // A month without lines: the header, an empty group row, and both "ИТОГО:" lines with 0.
    void exportEmptyMonth() {
        Month t;
        t.withMarch();
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        XlsxSheet sheet;
        t.open(Form1->N19, [&] {
            Month::choose(4, 2024);
            QVERIFY(shown().isEmpty());
            sheet = exported(folder.path());
            QCOMPARE(Form31->Button2->text(), QStringLiteral("Excel (0 из ...)"));
        });
        qunsetenv("TABEL_EXPORT_DIR");
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QCOMPARE(cell(sheet, 1, 1), QStringLiteral("*Апрель 2024"));
        QCOMPARE(cell(sheet, 1, 2), QStringLiteral("*СР. СДЕЛЬНАЯ"));
        QCOMPARE(cell(sheet, 37, 2), QStringLiteral("*Час (р.)"));
        QCOMPARE(sheetRows(sheet, 6), (QStringList{
                                          "|||||",
                                          "|*ИТОГО:|||*#0|",
                                          "*ИТОГО:||||*#0|",
                                          "|||||",
                                      }));
    }
};

QTEST_MAIN(TestGroupTimesheet)
#include "tst_group_timesheet.moc"
