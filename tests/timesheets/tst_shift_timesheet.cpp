// The hours-by-shift timesheet as the office uses it at the end of a month: opened from the
// journal on the journal's month, its cells coloured by the hours, the month rebuilt from the
// shift records, printed and exported.
#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "journal/Unit1.h"
#include "reports/Unit15.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/Xlsx.h"
#include "timesheets/Unit19.h"
#include "ui/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Look = TForm19::CellLook;

// Two workers and one product operation; records are added per test.
struct ShiftSheet : LoggedIn {
    ShiftSheet() {
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
        Fixtures::addProductOperation(db, 601, "КР-1", 701, 2, "Сварка");
    }
    void record(int worker, const QDate& date, int shift, int hours) {
        Fixtures::ShiftRecord r{worker, 601, 701, date};
        r.shift = shift;
        r.hours = hours;
        Fixtures::addShiftRecord(db, r);
    }
    // "Табель по сменам" from the journal standing on `date`, with `step` done in the window.
    void open(const QDate& date, std::function<void()> step) {
        Form1->DateT->setDate(date);
        user.steps << [step](QDialog*) { step(); };
        Form1->N13->trigger();
    }
    int rows(const QString& where) const {
        return count(QStringLiteral("select count(*) from accounts_dep.h_tabel where ") + where);
    }
};

// An hours-grid row of a worker for March 2024 with the given day cells.
QString gridRow(int worker, int shift, const QMap<int, int>& days) {
    QStringList cols{"smena", "w_id", "month", "year"};
    QStringList vals{QString::number(shift), QString::number(worker), "3", "2024"};
    for (auto it = days.begin(); it != days.end(); ++it) {
        cols << QStringLiteral("d%1").arg(it.key());
        vals << QString::number(it.value());
    }
    return QStringLiteral("insert into accounts_dep.h_tabel(%1) values(%2)")
        .arg(cols.join(','), vals.join(','));
}

// The text of a PDF as pdftotext lays it out, pages parted by form feeds.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of the first line holding `word`.
QStringList lineWith(const QString& text, const QString& word) {
    for (const QString& line : text.split('\n'))
        if (line.contains(word)) return line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    return {};
}

QModelIndex dayCell(DataGrid* grid, int row, int day) {
    return grid->model()->index(row, day);
}

} // namespace

class TestShiftTimesheet : public QObject {
    Q_OBJECT
private slots:
    // A day cell's look by its hours; Friday 1 March 2024 is a working day, Saturday the 2nd a
    // day off; February 2023 has no 29th.
    void cellLook_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDate>("date"); // day, month and year of the cell; day 29..31 of Feb past its end
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        const QColor plain = QApplication::palette().color(QPalette::WindowText);
        const QColor green(192, 220, 192);
        const QColor silver(Qt::lightGray);
        const QColor red(Qt::red);
        const QDate workday(2024, 3, 1);
        const QDate dayOff(2024, 3, 2);
        QTest::newRow("empty") << QVariant() << workday << false << silver << QColor();
        QTest::newRow("0") << QVariant(0) << workday << false << silver << QColor();
        QTest::newRow("5") << QVariant(5) << workday << false << plain << QColor();
        QTest::newRow("8") << QVariant(8) << workday << true << plain << QColor();
        QTest::newRow("10") << QVariant(10) << workday << true << plain << green;
        QTest::newRow("0 on a day off") << QVariant(0) << dayOff << false << red << QColor();
        QTest::newRow("5 on a day off") << QVariant(5) << dayOff << false << red << QColor();
        QTest::newRow("8 on a day off") << QVariant(8) << dayOff << true << red << QColor();
        QTest::newRow("12 on a day off") << QVariant(12) << dayOff << true << red << green;
    }
    void cellLook() {
        QFETCH(QVariant, value);
        QFETCH(QDate, date);
        QFETCH(bool, bold);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QCOMPARE(TForm19::dayCellLook(value, date.day(), date.month(), date.year()),
                 (Look{bold, text, background}));
    }

    // Days February has not: whatever a cell holds, nothing shows, on the window's face.
    void pastMonthEnd_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("29 empty") << 29 << QVariant();
        QTest::newRow("30 with 8") << 30 << QVariant(8);
        QTest::newRow("31 with 10") << 31 << QVariant(10);
    }
    void pastMonthEnd() {
        QFETCH(int, day);
        QFETCH(QVariant, value);
        const QColor face = TForm19::pastMonthEndColour();
        QCOMPARE(TForm19::dayCellLook(value, day, 2, 2023), (Look{false, face, face}));
        QCOMPARE(TForm19::dayTitleLook(day, 2, 2023), QColor(Qt::lightGray));
    }

    // The window opens on the journal's month and year, whatever the year: the list holds it
    // and it is chosen by its value (2026 and later included).
    void opensOnJournalMonth_data() {
        QTest::addColumn<QDate>("journalDate");
        QTest::newRow("March 2024") << QDate(2024, 3, 11);
        QTest::newRow("December 2026") << QDate(2026, 12, 12);
        QTest::newRow("May 2031") << QDate(2031, 5, 4);
    }
    void opensOnJournalMonth() {
        QFETCH(QDate, journalDate);
        ShiftSheet t;
        t.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, d1) values(1, 11, 1, 2019, 8)");
        bool shown = false;
        t.open(journalDate, [&] {
            shown = true;
            QCOMPARE(Form19->year(), journalDate.year());
            QCOMPARE(Form19->ComboBox2->currentText(), QString::number(journalDate.year()));
            QCOMPARE(Form19->ComboBox1->currentText(),
                     QStringList({"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
                                  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"})
                         .at(journalDate.month() - 1));
            QCOMPARE(Form19->month(), journalDate.month());
            // From the first year with hours to next year at least.
            QCOMPARE(Form19->ComboBox2->itemData(0).toInt(), 2019);
            QVERIFY(Form19->ComboBox2->findData(QDate::currentDate().year() + 1) >= 0);
            QCOMPARE(DataModule6->H_Tabel_1.param("yea").toInt(), journalDate.year());
            // The period runs to the first of the next month (1 January after December).
            const QDate first(journalDate.year(), journalDate.month(), 1);
            QCOMPARE(DataModule6->H_Tabel_1.param("date1").toDateTime().date(), first);
            QCOMPARE(DataModule6->H_Tabel_1.param("date2").toDateTime().date(), first.addMonths(1));
            QVERIFY(DataModule6->H_Tabel_1.isOpen());
        });
        QVERIFY(shown);
        QVERIFY(!DataModule6->H_Tabel_1.isOpen()); // closed after the window
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
    }

    // February 2023 keeps columns 29 to 31 in place with nothing to read in them; March gives
    // them their weekday colours back.
    void februaryOfACommonYear() {
        ShiftSheet t;
        t.record(11, QDate(2023, 2, 6), 1, 8);
        t.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, d6, d29) values(1, 11, 2, "
                  "2023, 8, 4)");
        t.open(QDate(2023, 2, 10), [&] {
            QAbstractItemModel* m = Form19->DBGrid1->model();
            QCOMPARE(m->rowCount(), 1);
            QCOMPARE(m->columnCount(), 33);
            for (int day : {29, 30, 31}) {
                QCOMPARE(m->headerData(day, Qt::Horizontal).toString(), QString::number(day));
                QCOMPARE(m->headerData(day, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                         QColor(Qt::lightGray));
                QCOMPARE(m->data(dayCell(Form19->DBGrid1, 0, day), Qt::ForegroundRole).value<QColor>(),
                         TForm19::pastMonthEndColour());
            }
            QVERIFY(m->data(dayCell(Form19->DBGrid1, 0, 6), Qt::FontRole).value<QFont>().bold());
            // Saturday 4 February 2023 is red in its title.
            QCOMPARE(m->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            Form19->ComboBox1->setCurrentIndex(2); // March 2023: the 29th is a Wednesday
            QVERIFY(!m->headerData(29, Qt::Horizontal, Qt::ForegroundRole).isValid());
            QCOMPARE(m->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QCOMPARE(DataModule6->H_Tabel_1.param("mnth").toInt(), 3);
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
    }

    // "Перестроить": the month's piece-work rows are made anew from the records, shift 4
    // included; auxiliary rows and other months stay; the window's commands are back after it.
    void rebuildShiftsOneAndFour() {
        ShiftSheet t;
        const QDate fifth(2024, 3, 5);
        t.record(11, fifth, 1, 6);
        t.record(11, fifth, 1, 4); // two records of one shift on one day: 10 hours
        t.record(11, fifth, 4, 3);
        // Stale rows: a wrong cell, a row of a worker without records, an aux row, last month.
        t.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, d5, d7) values(1, 11, 3, 2024, "
                  "2, 5)");
        t.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, d9) values(2, 12, 3, 2024, 8)");
        t.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, i_type, d9) "
                  "values(0, 12, 3, 2024, 7777, 4)");
        t.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, d9) values(1, 12, 2, 2024, 8)");
        t.open(QDate(2024, 3, 20), [&] {
            Form19->Button1->click();
            QVERIFY(Form19->Button1->isEnabled());
            QVERIFY(Form19->Button3->isEnabled());
            QVERIFY(Form19->ComboBox2->isEnabled());
            QVERIFY(!Form19->ProgressBar1->isVisible());
            // The page shows the rebuilt row: 10 hours on the 5th, bold on green.
            QAbstractItemModel* m = Form19->DBGrid1->model();
            QCOMPARE(m->rowCount(), 1);
            QCOMPARE(m->data(dayCell(Form19->DBGrid1, 0, 5)).toString(), QStringLiteral("10"));
            QCOMPARE(m->data(dayCell(Form19->DBGrid1, 0, 5), Qt::BackgroundRole).value<QColor>(),
                     QColor(192, 220, 192));
            QCOMPARE(m->data(dayCell(Form19->DBGrid1, 0, 7)).toString(), QString());
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QCOMPARE(t.rows("smena>0 and month=3 and year=2024"), 2);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, fifth).toInt(), 10);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 4, fifth).toInt(), 3);
        QCOMPARE(t.rows("smena>0 and month=3 and year=2024 and d7 is null and d1 is null and d31 is null"),
                 2);
        QCOMPARE(t.rows("smena=0 and month=3 and year=2024"), 1);
        QCOMPARE(t.rows("month=2 and year=2024"), 1);
    }

    // "Обновить" reads the pages again: a row written meanwhile by another workstation shows.
    void refreshShowsNewRows() {
        ShiftSheet t;
        t.record(11, QDate(2024, 3, 4), 2, 8);
        t.open(QDate(2024, 3, 11), [&] {
            QCOMPARE(Form19->DBGrid2->model()->rowCount(), 0);
            t.db.exec(gridRow(11, 2, {{4, 8}}));
            Form19->Button3->click();
            QCOMPARE(Form19->DBGrid2->model()->rowCount(), 1);
            QCOMPARE(Form19->DBGrid2->model()->data(dayCell(Form19->DBGrid2, 0, 4)).toString(),
                     QStringLiteral("8"));
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
    }

    // "Печать": the month's lines in print preview, the whole page in view; the printed text has
    // the month's heading, 31 day columns, one line per worker (namesakes apart, all shifts and
    // auxiliary rows summed), the line totals and the page number.
    void printedMonth() {
        ShiftSheet t;
        Fixtures::addWorker(t.db, 21, "Иванов И.И.");
        Fixtures::addWorker(t.db, 22, "Иванов И.И.");
        t.db.exec(gridRow(21, 1, {{4, 8}}));
        t.db.exec(gridRow(22, 2, {{5, 7}}));
        t.db.exec(gridRow(11, 1, {{1, 8}, {2, 4}}));
        t.db.exec(gridRow(11, 2, {{1, 3}}));
        t.db.exec(gridRow(11, 0, {{1, 2}, {31, 5}})); // auxiliary row of the same worker
        t.db.exec(gridRow(99, 1, {{1, 8}}));          // no such person: not printed
        QTemporaryDir folder;
        const QString pdf = folder.filePath("month.pdf");
        t.open(QDate(2024, 3, 11), [&] {
            t.user.steps << [&](QDialog* d) {
                auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
                QVERIFY(preview);
                QVERIFY(preview->windowState() & Qt::WindowMaximized);
                auto* view = preview->findChild<QPrintPreviewWidget*>();
                QVERIFY(view);
                QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
                QCOMPARE(view->orientation(), QPageLayout::Landscape);
                QCOMPARE(Form15->QRLabel1, QStringLiteral("Март 2024 г."));
                QVERIFY(Form15->writePdf(pdf));
            };
            Form19->Button4->click();
        });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        QVERIFY(!Form15->H_Tabel.isOpen());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Март 2024 г.")), qPrintable(text));
        QStringList heading = lineWith(text, QStringLiteral("Итого"));
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            days << QString::number(d);
        QCOMPARE(heading, QStringList({"Март", "2024", "г."}) + days + QStringList{"Итого"});
        QCOMPARE(text.count(QStringLiteral("Иванов И.И.")), 2);
        QCOMPARE(lineWith(text, QStringLiteral("Кузнецов")),
                 QStringList({"Кузнецов", "К.К.", "13", "4", "5", "22"}));
        QVERIFY(!text.contains(QStringLiteral("99")));
        QCOMPARE(lineWith(text, QStringLiteral("Страница")), QStringList({"Страница", "1"}));
        QCOMPARE(text.count('\f'), 1); // one page
    }

    // Workers who do not fit on one page go on to a second, under the same heading; each page
    // shows its number.
    void secondPage() {
        ShiftSheet t;
        for (int w = 0; w < 45; ++w) {
            Fixtures::addWorker(t.db, 300 + w, QStringLiteral("Рабочий %1").arg(w, 2, 10, QChar('0')));
            t.db.exec(gridRow(300 + w, 1, {{w % 31 + 1, 8}}));
        }
        Form15->H_Tabel.setParam("mnth", 3);
        Form15->H_Tabel.setParam("yea", 2024);
        Form15->H_Tabel.open();
        Form15->QRLabel1 = QStringLiteral("Март 2024 г.");
        QTemporaryDir folder;
        const QString pdf = folder.filePath("two.pdf");
        QVERIFY(Form15->writePdf(pdf));
        Form15->H_Tabel.close();
        const QStringList pages = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        int printed = 0;
        for (int page = 0; page < 2; ++page) {
            QVERIFY(pages[page].contains(QStringLiteral("Март 2024 г.")));
            QCOMPARE(lineWith(pages[page], QStringLiteral("Страница")),
                     QStringList({"Страница", QString::number(page + 1)}));
            printed += pages[page].count(QStringLiteral("Рабочий"));
        }
        QCOMPARE(printed, 45);
        QVERIFY(pages[1].contains(QStringLiteral("Рабочий 44")));
    }

    // A month without hours: the heading and the page number only.
    void emptyMonthPrints() {
        ShiftSheet t;
        Form15->H_Tabel.setParam("mnth", 4);
        Form15->H_Tabel.setParam("yea", 2024);
        Form15->H_Tabel.open();
        Form15->QRLabel1 = QStringLiteral("Апрель 2024 г.");
        QTemporaryDir folder;
        const QString pdf = folder.filePath("empty.pdf");
        QVERIFY(Form15->writePdf(pdf));
        Form15->H_Tabel.close();
        const QString text = pdfText(pdf);
        QCOMPARE(lineWith(text, QStringLiteral("Итого")).size(), 3 + 31 + 1);
        QCOMPARE(lineWith(text, QStringLiteral("Страница")), QStringList({"Страница", "1"}));
        QCOMPARE(text.count('\f'), 1);
    }

    // "Excel": the month's lines as the print shows them, the heading and the day numbers bold,
    // hours and totals as number cells; the window's commands are back afterwards.
    void exportMonth() {
        ShiftSheet t;
        Fixtures::addWorker(t.db, 21, "Иванов И.И.");
        Fixtures::addWorker(t.db, 22, "Иванов И.И.");
        t.db.exec(gridRow(21, 1, {{4, 8}}));
        t.db.exec(gridRow(22, 2, {{5, 7}}));
        t.db.exec(gridRow(11, 1, {{1, 8}, {2, 4}}));
        t.db.exec(gridRow(11, 3, {{1, 3}, {31, 10}}));
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        bool busyDuringExport = false;
        t.open(QDate(2024, 3, 11), [&] {
            // Looked at while the rows are being written: nothing can be started meanwhile.
            QTimer::singleShot(0, [&] {
                busyDuringExport = !Form19->Button1->isEnabled() && !Form19->Button2->isEnabled() &&
                                   !Form19->Button3->isEnabled() && !Form19->Button4->isEnabled() &&
                                   !Form19->ComboBox1->isEnabled() && !Form19->ComboBox2->isEnabled() &&
                                   Form19->Button2->text().startsWith(QStringLiteral("Excel ("));
            });
            Form19->Button2->click();
            QCOMPARE(Form19->Button2->text(), QStringLiteral("Excel (3 из 3)"));
            QVERIFY(Form19->Button2->isEnabled());
            QVERIFY(Form19->Button4->isEnabled());
            QVERIFY(Form19->ComboBox1->isEnabled());
        });
        qunsetenv("TABEL_EXPORT_DIR");
        QVERIFY(busyDuringExport);
        t.open(QDate(2024, 3, 11), [] { QCOMPARE(Form19->Button2->text(), QStringLiteral("Excel")); });
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        const QString file = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::B).savedFile();
        QVERIFY(file.startsWith(folder.path()));
        const XlsxSheet sheet = readXlsx(file);
        const auto cell = [&](const char* ref) { return sheet.cells.value(QLatin1String(ref)); };
        QCOMPARE(cell("A1").value, QStringLiteral("Март 2024"));
        QVERIFY(cell("A1").bold);
        QCOMPARE(cell("A2").value, QStringLiteral("Фамилия И.О."));
        QVERIFY(cell("B2").isNumber && cell("B2").value == "1" && cell("B2").bold);
        QVERIFY(cell("AF2").isNumber && cell("AF2").value == "31");
        QCOMPARE(cell("AG2").value, QStringLiteral("Итого"));
        QCOMPARE(cell("A3").value, QStringLiteral("Иванов И.И."));
        QCOMPARE(cell("A4").value, QStringLiteral("Иванов И.И."));
        QCOMPARE(cell("A5").value, QStringLiteral("Кузнецов К.К."));
        QVERIFY(!cell("A5").bold);
        QCOMPARE(cell("AG3").value + "|" + cell("AG4").value, QStringLiteral("8|7"));
        QVERIFY(cell("B5").isNumber);
        QCOMPARE(cell("B5").value, QStringLiteral("11")); // shifts 1 and 3 of the 1st
        QCOMPARE(cell("AF5").value, QStringLiteral("10"));
        QVERIFY(cell("AG5").isNumber);
        QCOMPARE(cell("AG5").value, QStringLiteral("25"));
        QVERIFY(cell("D5").value.isEmpty());
        QVERIFY(!sheet.cells.contains("A6"));
    }

    // Masks of report numbers.
    void numberMasks_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QVariant(12.6) << "#0"
                               << "13";
        QTest::newRow("two decimals") << QVariant(2.5) << "#0.00"
                                      << "2.50";
        QTest::newRow("three decimals") << QVariant(0.125) << "#0.000"
                                        << "0.125";
        QTest::newRow("null") << QVariant() << "#0"
                              << "";
        QTest::newRow("zero") << QVariant(0) << "#0.00"
                              << "0.00";
    }
    void numberMasks() {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(BandedReport::number(value, mask), text);
    }
};

QTEST_MAIN(TestShiftTimesheet)
#include "tst_shift_timesheet.moc"
