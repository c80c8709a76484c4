// March 2024 on a small plant, played through the windows as the office plays a month: the shop
// master enters the shift records (one copied, one changed, some accepted), an assistant, a crew
// assistant and a painting operator; auxiliary works and average-rate hours, one by night; the
// average rate is recomputed and both hours grids rebuilt. One worker is known to the ERP only
// by his code. Then every timesheet, export and summary report of the month is read and its
// figures are held against each other and against the records summed here in SQL of their own.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "auxwork/Unit24.h"
#include "auxwork/Unit25.h"
#include "export/SpreadsheetWriter.h"
#include "reference/Unit26.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reports/Unit18.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/RecordDialogSteps.h"
#include "support/Xlsx.h"
#include "team/Distribution.h"
#include "team/Unit132.h"
#include "team/Unit134.h"
#include "team/Unit33.h"
#include "timesheets/GridCheck.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "timesheets/Unit31.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/GroupedGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kMon4(2024, 3, 4);
const QDate kTue5(2024, 3, 5);
const QDate kSat9(2024, 3, 9); // a day off
const QDate kMon11(2024, 3, 11);
const QDate kTue12(2024, 3, 12);
const QDate kWed13(2024, 3, 13);

// The month's condition on each table, for the SQL sums of the checks.
const QString kShifts = QStringLiteral("from accounts_dep.smena where data>='2024-03-01' and data<'2024-04-01'");
const QString kAux = QStringLiteral("from accounts_dep.fatigue where d_date>='2024-03-01' and d_date<'2024-04-01'");

// Six workers: Кузнецов, Смирнов and Зайцев on piece work, Орлов an assistant, Петров a crew
// assistant, Волков a painting operator. One group "Кронштейны" with a welded bracket КР-1
// (operation 701, norm price 2.50) and a painted one КР-2 (operation 702, painting, 10.00).
struct Plant : LoggedIn {
    Plant() {
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
        Fixtures::addWorker(db, 13, "Орлов О.О.");
        Fixtures::addWorker(db, 21, "Петров П.П.");
        Fixtures::addWorker(db, 22, "Волков В.В.");
        // Зайцев is known to the ERP under an id of its own, found by his code.
        Fixtures::addPersonByCode(db, 90031, 31, "Зайцев З.З.");
        db.exec("insert into accounts_dep.person(id, fio, s_staffpos_hl) values(31, 'Зайцев З.З.', 'Цех 1')");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addProduct(db, 602, "КР-2", 100, 0.5);
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(501, 'Сварка')");
        db.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values(701, 501, 0, 601), (702, 2, 0, 602)");
        db.exec("insert into accounts_dep.norm(o_id, norma, prize, price) values(701, 100, 0, 2.5), "
                "(702, 50, 0, 10)");
        Form1->show();
    }

    // The journal on a date and shift (it comes back to today whenever a window it opened closes).
    static void journalOn(const QDate& date, int shift) {
        Form1->DateT->setDate(date);
        QTest::keyClick(Form1->DateT, Qt::Key_Return);
        QRadioButton* shifts[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3,
                                  Form1->RadioButton4};
        shifts[shift - 1]->click();
    }
    static void type(QLineEdit* box, const QString& text) { RecordDialogSteps::type(box, text); }
    void pick(int workerId, int operationId) { RecordDialogSteps::pick(user, workerId, operationId); }
    // "Добавить" in the journal: worker, operation, pieces, rejects, hours, colour; `more` runs
    // in the dialog after "Запись".
    void addRecord(const QDate& date, int shift, int worker, int operation, int pieces, int rejects, int hours,
                   const QString& colour = {}, std::function<void()> more = {}) {
        journalOn(date, shift);
        user.steps << [=, this](QDialog*) {
            pick(worker, operation);
            type(Form11->Edit3, QString::number(pieces));
            type(Form11->Edit4, QString::number(rejects));
            type(Form11->Edit6, QString::number(hours));
            Form11->Edit5->setText(colour);
            Form11->Button1->click();
            if (more) more();
        };
        Form1->Button1->click();
    }
    int recordId(const QString& where) const {
        return db.scalar(QStringLiteral("select id from accounts_dep.smena where ") + where).toInt();
    }

    // "Бригада" or "Покраска" in the journal: the worker and his share of one of the day's operations.
    void distribute(DistributionMode mode, int worker, int operation, const QString& hours) {
        journalOn(kMon4, 1);
        user.steps << [=, this](QDialog*) {
            user.steps << [worker](QDialog*) {
                QVERIFY(DataModule6->Workers.locate("id", worker));
                Form5->Button2->click();
            };
            Form33->Button3->click();
            user.steps << [=, this](QDialog*) {
                QVERIFY(Form134->painting.locate("o_id", operation));
                user.steps << [hours](QDialog*) {
                    Form132->Edit1->setText(hours);
                    Form132->Button1->click();
                };
                Form134->Button1->click();
            };
            Form33->Button5->click();
            QCOMPARE(Form33->painting_temp.recordCount(), 1);
            Form33->Button1->click();
            QVERIFY(!Form33->isVisible());
        };
        (mode == DistributionMode::CrewAssistant ? Form1->Button7 : Form1->Button6)->click();
    }

    // In the open aux journal: a record through its entry dialog.
    void enterAux(int worker, int type, int hours, bool night) {
        user.steps << [=, this](QDialog*) {
            user.steps << [worker](QDialog*) {
                QVERIFY(DataModule6->Workers.locate("id", worker));
                Form5->Button2->click();
            };
            Form24->Button3->click();
            user.steps << [](QDialog*) {
                QVERIFY(Form26->item.locate("id", 100));
                Form26->Button3->click();
            };
            Form24->Button4->click();
            Form24->DBLookupComboBox1->setCurrentIndex(Form24->DBLookupComboBox1->findData(type));
            Form24->Edit3->setText(QString::number(hours));
            Form24->CheckBox1->setChecked(night);
            Form24->Button1->click();
        };
        Form25->Button1->click();
    }
    // "Хоз. работы (25)" from the journal on `date`, with `step` done in it.
    void auxJournal(const QDate& date, std::function<void()> step) {
        Form1->DateT->setDate(date);
        user.steps << [step](QDialog*) { step(); };
        Form1->Button5->click();
    }

    void open(QAction* item, std::function<void()> step) {
        user.steps << [step](QDialog*) { step(); };
        item->trigger();
    }

    double sql(const QString& what, const QString& from) const {
        return db.scalar(QStringLiteral("select coalesce(%1, 0) %2").arg(what, from)).toDouble();
    }
    // Nothing said, and every window the script expected came up.
    void saidNothing() const {
        QVERIFY2(user.shown.isEmpty(), qPrintable(user.texts().join('\n')));
        QCOMPARE(user.steps.size(), 0);
    }
};

// What the journal's grid shows.
Dataset& shown() {
    return Form1->DBGrid2->source()->dataset();
}

QString money(double value) {
    return QString::number(value, 'f', 2);
}

void choose(QComboBox* months, QComboBox* years, int month, int year) {
    const int index = years->findData(year);
    QVERIFY(index >= 0);
    years->setCurrentIndex(index);
    months->setCurrentIndex(month - 1);
}

// Spreadsheet column letters: 1 "A", 27 "AA".
QString cellRef(int column, int row) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The sum of a column's number cells over rows first..last.
double columnSum(const XlsxSheet& sheet, int column, int first, int last) {
    double sum = 0;
    for (int row = first; row <= last; ++row)
        sum += sheet.cells.value(cellRef(column, row)).value.toDouble();
    return sum;
}

// The last row whose cell in `column` reads `text` (0 when none).
int lastRowWith(const XlsxSheet& sheet, int column, const QString& text) {
    int found = 0;
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
        if (it.value().value != text) continue;
        const QRegularExpressionMatch m = QRegularExpression("^([A-Z]+)(\\d+)$").match(it.key());
        if (cellRef(column, m.captured(2).toInt()) == it.key()) found = qMax(found, m.captured(2).toInt());
    }
    return found;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words after "Итого:" on the report's last line holding it.
QStringList grandTotal(const QString& text) {
    QStringList last;
    for (const QString& line : text.split('\n'))
        if (line.contains(QStringLiteral("Итого:")))
            last = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    return last.mid(1);
}

} // namespace

class TestWholeMonth : public QObject {
    Q_OBJECT
private slots:
    void march() {
        QElapsedTimer clock;
        clock.start();
        Plant t;

        // --- The shop master's month in the journal ---------------------------------------
        // Monday the 4th, shift 1: Кузнецов welds 100 brackets, 4 rejected, in 8 h, with Орлов
        // assisting for 6 h; Смирнов paints 20 in 6 h.
        t.addRecord(kMon4, 1, 11, 701, 100, 4, 8, {}, [&] {
            Form11->CheckBox1->click();
            t.user.steps << [&](QDialog*) {
                QVERIFY(DataModule6->Workers.locate("id", 13));
                t.user.steps << [](QDialog*) {
                    QTest::keyClicks(Form132->Edit1, "6");
                    Form132->Button1->click();
                };
                Form5->Button2->click();
            };
            Form11->Button5->click();
            QCOMPARE(Form11->person.recordCount(), 1);
            Form11->Button6->click();
        });
        t.addRecord(kMon4, 1, 12, 702, 20, 0, 6, QStringLiteral("5005"));
        // Tuesday the 5th, shift 2: Кузнецов 50 in 8 h, then copied for Смирнов with 4 h, then
        // changed to 60 pieces.
        t.addRecord(kTue5, 2, 11, 701, 50, 0, 8);
        Plant::journalOn(kTue5, 2);
        const int tuesday = t.recordId("w_id=11 and data='2024-03-05'");
        QVERIFY(shown().locate("id", tuesday));
        t.user.steps << [&](QDialog*) {
            t.pick(12, 701);
            Plant::type(Form11->Edit6, "4");
            Form11->Button1->click();
        };
        Form1->N21->trigger();
        Plant::journalOn(kTue5, 2);
        QVERIFY(shown().locate("id", tuesday));
        t.user.steps << [&](QDialog*) {
            Plant::type(Form11->Edit3, "60");
            Form11->Button1->click();
        };
        Form1->Button2->click();
        // Saturday the 9th, a day off, overtime: the price is tripled. Tuesday the 12th, shift 3.
        t.addRecord(kSat9, 4, 11, 701, 30, 2, 6);
        t.addRecord(kTue12, 3, 12, 701, 40, 0, 7);
        // Зайцев, known to the ERP by his code only, paints 12 on the 12th, one rejected.
        t.addRecord(kTue12, 1, 31, 702, 12, 1, 5, QStringLiteral("9005"));
        // A record entered by mistake on the 12th and deleted again.
        t.addRecord(kTue12, 3, 11, 701, 5, 0, 2);
        Plant::journalOn(kTue12, 3);
        QVERIFY(shown().locate("w_id", 11));
        t.user.answers = {true};
        Form1->Button3->click();
        QCOMPARE(t.user.texts(), QStringList{"Удалить позицию из списка?"});
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where w_id=11 and data='2024-03-12'"), 0);
        t.user.clear();
        t.saidNothing();
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where w_id=12 and data='2024-03-05' and time=4 "
                         "and kol_vo=50"),
                 1);
        QCOMPARE(t.count(QStringLiteral("select count(*) from accounts_dep.smena where id=%1 and kol_vo=60")
                             .arg(tuesday)),
                 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where w_id=13 and o_id=7779 and time=6"), 1);
        QCOMPARE(t.db.scalar("select cena::numeric(10,2)::text from accounts_dep.smena where smena=4").toString(),
                 QStringLiteral("7.50"));

        // The crew's day on the 4th: Петров as crew assistant 3 h on the welding, Волков as
        // painting operator 2 h on the painting.
        t.distribute(DistributionMode::CrewAssistant, 21, 701, "3");
        t.distribute(DistributionMode::PaintingOperator, 22, 702, "2");
        t.saidNothing();
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where w_id=21 and o_id=7781 and time=3"), 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where w_id=22 and o_id=7780 and time=2"), 1);
        // Each is paid his share of the crew's hour on the operation: 0.7 of it for the crew
        // assistant, 1.2 for the painting operator, to the kopeck, times his hours.
        QCOMPARE(t.db.scalar("select cena::numeric(10,2)::text from accounts_dep.smena where w_id=21").toString(),
                 t.db.scalar("select (round(sum((kol_vo-brak)*cena)::numeric*0.7/sum(time), 2)*3)::numeric(10,2)::text from "
                             "accounts_dep.smena where o_id=701 and data='2024-03-04' and smena=1")
                     .toString());
        QCOMPARE(t.db.scalar("select cena::numeric(10,2)::text from accounts_dep.smena where w_id=22").toString(),
                 t.db.scalar("select (round(sum((kol_vo-brak)*cena)::numeric*1.2/sum(time), 2)*2)::numeric(10,2)::text from "
                             "accounts_dep.smena where o_id=702 and data='2024-03-04' and smena=1")
                     .toString());

        // Accepted: the whole of Monday's shift 1, by double-click in the grid.
        Plant::journalOn(kMon4, 1);
        const int mondayRows = shown().recordCount();
        QCOMPARE(mondayRows, 5);
        for (int row = 0; row < mondayRows; ++row)
            doubleClickRow(Form1->DBGrid2, row);
        t.saidNothing();
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where ok='ok'"), mondayRows);

        // Auxiliary work: on the 11th Кузнецов 3 h by day, Смирнов 2 h by night; at the average
        // piece rate Смирнов 4 h on Saturday the 9th and Кузнецов 2 h by night on the 13th.
        t.auxJournal(kMon11, [&] {
            t.enterAux(11, 7777, 3, false);
            t.enterAux(12, 7777, 2, true);
            t.enterAux(31, 7777, 1, false);
            QCOMPARE(Form25->fatigue.recordCount(), 3);
        });
        t.auxJournal(kSat9, [&] {
            QVERIFY(Form25->CheckBox1->isChecked());
            t.enterAux(12, 7778, 4, false);
        });
        t.auxJournal(kMon11, [&] {
            // Смирнов's night turns out to have been 5 hours.
            QVERIFY(Form25->fatigue.locate("id_p", 12));
            t.user.steps << [](QDialog*) {
                Form24->Edit3->setText("5");
                Form24->Button1->click();
            };
            Form25->Button2->click();
        });
        t.auxJournal(kWed13, [&] {
            t.enterAux(11, 7778, 2, true);
            Form25->Button4->click(); // the average rate of the month
        });
        t.saidNothing();
        QCOMPARE(t.count("select count(*) from accounts_dep.fatigue"), 5);
        QCOMPARE(t.count("select count(*) from accounts_dep.fatigue where id_p=12 and id_o=7777 and cnt=5 and i_night=1"),
                 1);
        // Every average-rate hour is priced from the worker's own earnings of the month.
        QCOMPARE(t.count("select count(*) from accounts_dep.fatigue where id_o=7778 and price>0"), 2);

        // The windows keep the hours grid in step as they write: before any rebuild every cell of
        // the month already agrees with its records.
        const auto gridAgrees = [] {
            const QVector<GridCheck::Difference> differences = GridCheck::month(3, 2024);
            for (const GridCheck::Difference& d : differences)
                qWarning("worker %d, %s, day %d: grid %lld, records %lld", d.worker, qPrintable(d.key), d.day,
                         d.grid, d.records);
            return differences.isEmpty();
        };
        QVERIFY(gridAgrees());

        // Both rebuilds: the piece-work rows from the hours-by-shift timesheet, the auxiliary rows
        // from the piece-work timesheet.
        Form1->DateT->setDate(kMon11);
        t.open(Form1->N13, [] { Form19->Button1->click(); });
        t.open(Form1->N20, [] {
            choose(Form27->ComboBox1, Form27->DBLookupComboBox1, 3, 2024);
            Form27->Button1->click();
        });
        t.saidNothing();
        // And after them.
        QVERIFY(gridAgrees());

        // --- The figures, each against SQL of its own ---------------------------------------
        const double pay = t.sql("sum((kol_vo-brak)*cena)", kShifts);
        const double pieceHours = t.sql("sum(time)", kShifts);
        const double auxMoney = t.sql("sum(cnt*price)", kAux + " and id_o=7777");
        const double auxHours = t.sql("sum(cnt)", kAux + " and id_o=7777");
        const double avgMoney = t.sql("sum(cnt*price)", kAux + " and id_o=7778");
        const double avgHours = t.sql("sum(cnt)", kAux + " and id_o=7778");
        QVERIFY(pay > 0 && auxMoney > 0 && avgMoney > 0);
        qInfo("March in SQL: piece work %.2f for %g h, auxiliary works %.2f for %g h, average rate %.2f for %g h", pay,
              pieceHours, auxMoney, auxHours, avgMoney, avgHours);

        // The journal, day by day and shift by shift, adds up to the month's records.
        {
            const QVariantList days = t.db.column(
                "select distinct to_char(data, 'YYYY-MM-DD') || ' ' || smena " + kShifts + " order by 1");
            int records = 0;
            double pieces = 0, summa = 0;
            for (const QVariant& v : days) {
                const QStringList day = v.toString().split(' ');
                Plant::journalOn(QDate::fromString(day[0], Qt::ISODate), day[1].toInt());
                const Dataset& ds = shown();
                records += ds.recordCount();
                for (int row = 0; row < ds.recordCount(); ++row) {
                    pieces += ds.valueAt(row, "kol_vo").toDouble();
                    summa += ds.valueAt(row, "summa").toDouble();
                }
            }
            QCOMPARE(records, t.count("select count(*) " + kShifts));
            QCOMPARE(pieces, t.sql("sum(kol_vo)", kShifts));
            QCOMPARE(money(summa), money(pay));
        }

        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());

        // Hours by shift: every worker's line sums his shifts and his auxiliary rows.
        {
            Form1->DateT->setDate(kMon11);
            t.open(Form1->N13, [] { Form19->Button2->click(); });
            const QString file = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::B).savedFile();
            QVERIFY(file.startsWith(folder.path()));
            const XlsxSheet sheet = readXlsx(file);
            QCOMPARE(sheet.cells.value("A1").value, QStringLiteral("Март 2024"));
            QCOMPARE(sheet.cells.value("A4").value, QStringLiteral("Зайцев З.З.")); // six workers, by name
            QCOMPARE(sheet.cells.value("A8").value, QStringLiteral("Смирнов С.С."));
            QVERIFY(!sheet.cells.contains("A9"));
            QCOMPARE(columnSum(sheet, 33, 3, 8), pieceHours + auxHours + avgHours);
        }

        // The piece-work timesheet in its four modes: the month's totals the same in each, every
        // mode's export its own share of them.
        struct Mode {
            QAction* item;
            double money;
            double hours;
        };
        const QList<Mode> modes{{Form1->N9, pay, pieceHours},
                                {Form1->N20, auxMoney, auxHours},
                                {Form1->N18, avgMoney, avgHours},
                                {Form1->N17, pay + auxMoney + avgMoney, pieceHours + auxHours + avgHours}};
        QHash<int, QPair<double, double>> pieceWork; // worker -> money and hours of piece work
        QHash<QString, double> generalMoney;         // name -> all his money of the month
        for (const Mode& mode : modes) {
            QStringList totals;
            int lines = 0;
            t.open(mode.item, [&] {
                choose(Form27->ComboBox1, Form27->DBLookupComboBox1, 3, 2024);
                totals = QStringList{Form27->DBText1->text(), Form27->DBText2->text(), Form27->DBText3->text(),
                                     Form27->DBText4->text()};
                const Dataset& ds = Form27->current();
                lines = ds.recordCount();
                for (int row = 0; row < lines; ++row) {
                    if (mode.item == Form1->N9)
                        pieceWork[ds.valueAt(row, "id").toInt()] = {ds.valueAt(row, "f_price").toDouble(),
                                                                     ds.valueAt(row, "i_time").toDouble()};
                    if (mode.item == Form1->N17)
                        generalMoney[ds.valueAt(row, "fio").toString()] += ds.valueAt(row, "f_price").toDouble();
                }
                Form27->Button3->click();
            });
            const QString caption = Form27->windowTitle();
            QVERIFY2(Form27->lastExport().startsWith(folder.path()), qPrintable(caption));
            // "Ср. сдел.:", "Хоз. работы:", "Сделка:", "Итого:".
            QCOMPARE(totals, (QStringList{money(avgMoney), money(auxMoney), money(pay),
                                          money(pay + auxMoney + avgMoney)}));
            QVERIFY2(lines > 0, qPrintable(caption));
            const XlsxSheet sheet = readXlsx(Form27->lastExport());
            QVERIFY2(sheet.cells.value(cellRef(1, 3 + lines)).value.isEmpty(), qPrintable(caption));
            QCOMPARE(money(columnSum(sheet, 35, 3, 2 + lines)), money(mode.money));
            QCOMPARE(columnSum(sheet, 34, 3, 2 + lines), mode.hours);
        }

        // An average-rate hour is the worker's piece-work money over his piece-work hours, as
        // the piece-work timesheet shows them, twice on a day off and 1.2 times by night.
        {
            const QVariantList rows = t.db.column("select concat_ws('/', id_p, price, i_holiday, i_night) " + kAux +
                                                  " and id_o=7778 order by id");
            QCOMPARE(rows.size(), 2);
            for (const QVariant& v : rows) {
                const QStringList r = v.toString().split('/');
                const QPair<double, double> own = pieceWork.value(r[0].toInt());
                QVERIFY2(own.second > 0, qPrintable(v.toString()));
                const double factor = (r[2] == "1" ? 2.0 : 1.0) * (r[3] == "1" ? 1.2 : 1.0);
                QCOMPARE(money(r[1].toDouble()), money(own.first / own.second * factor));
            }
        }

        // By nomenclature group, both modes: the group's footer and the export's grand total.
        for (QAction* item : {Form1->N22, Form1->N19}) {
            const double expected = item == Form1->N22 ? auxMoney : avgMoney;
            double footers = 0;
            t.open(item, [&] {
                choose(Form31->ComboBox1, Form31->DBLookupComboBox1, 3, 2024);
                const GroupedModel* model = Form31->grouped();
                for (int row = 0; row < model->rowCount(); ++row)
                    if (model->kindOf(row) == GroupedModel::Kind::Footer)
                        footers += model->index(row, 34).data().toString().toDouble();
                Form31->Button2->click();
            });
            QCOMPARE(money(footers), money(expected));
            QVERIFY(Form31->lastExport().startsWith(folder.path()));
            const XlsxSheet sheet = readXlsx(Form31->lastExport());
            const int grand = lastRowWith(sheet, 1, QStringLiteral("ИТОГО:"));
            QVERIFY(grand > 0);
            QCOMPARE(money(sheet.cells.value(cellRef(36, grand)).value.toDouble()), money(expected));
        }

        // The payroll timesheet: its "ИТОГО:" is all the money of the month, piece work and
        // auxiliary work of both kinds.
        {
            t.open(Form1->N23, [] {
                choose(Form30->ComboBox1, Form30->DBLookupComboBox1, 3, 2024);
                Form30->Button2->click();
            });
            QVERIFY(Form30->lastExport().startsWith(folder.path()));
            const XlsxSheet sheet = readXlsx(Form30->lastExport());
            const int grand = lastRowWith(sheet, 1, QStringLiteral("ИТОГО:"));
            QVERIFY(grand > 0);
            const double all = pay + auxMoney + avgMoney;
            QCOMPARE(money(sheet.cells.value(cellRef(3, grand)).value.toDouble()), money(all));
            // "Сумма без РК": the same money without the regional coefficient.
            QCOMPARE(money(sheet.cells.value(cellRef(4, grand)).value.toDouble()), money(all / 1.2));
            // Worker by worker, his lines under the groups add up to his line of the general
            // timesheet (one name, one worker on this plant).
            QHash<QString, double> payroll;
            for (int row = 3; row < grand; ++row) {
                const QString name = sheet.cells.value(cellRef(2, row)).value;
                if (!name.isEmpty() && name != QStringLiteral("ИТОГО:"))
                    payroll[name] += sheet.cells.value(cellRef(3, row)).value.toDouble();
            }
            QCOMPARE(payroll.size(), 6);
            QCOMPARE(generalMoney.size(), 6);
            for (auto it = generalMoney.begin(); it != generalMoney.end(); ++it)
                QCOMPARE(money(payroll.value(it.key())), money(it.value()));
        }
        qunsetenv("TABEL_EXPORT_DIR");
        t.saidNothing();

        // The summary reports of the month, printed to PDF from "Отчеты (8)".
        {
            QStringList texts;
            t.open(Form1->N10, [&] {
                Form18->DTPicker1->setDate(QDate(2024, 3, 1));
                Form18->DTPicker2->setDate(QDate(2024, 4, 1));
                Form18->setProductKind(TForm18::AllKinds);
                for (QPushButton* button : {Form18->Button4, Form18->Button2, Form18->Button1, Form18->Button3}) {
                    const QString pdf = folder.filePath(button->objectName() + ".pdf");
                    Form18->setReportFile(pdf);
                    button->click();
                    texts << pdfText(pdf);
                }
                Form18->setReportFile(QString());
            });
            t.saidNothing();
            const QString product = QStringLiteral(" join cmn_gds_and_srv.gds_and_srv g on g.id=s.i_id where "
                                                   "s.data>='2024-03-01' and s.data<'2024-04-01'");
            const auto bySql = [&](const QString& what) {
                return t.sql(what, "from accounts_dep.smena s" + product);
            };
            // Workers, plain and detailed: all the money of the month and the same without the
            // regional coefficient (1.2).
            const double all = pay + auxMoney + avgMoney;
            const QStringList workers{money(all), money(all / 1.2)};
            QCOMPARE(grandTotal(texts[0]), workers);
            QCOMPARE(grandTotal(texts[2]), workers);
            // Products: boxes and good pieces; detailed: rejects, boxes of all pieces, all pieces, pay.
            QCOMPARE(grandTotal(texts[1]),
                     (QStringList{QString::number(qRound(bySql("sum(g.massa*(s.kol_vo-s.brak))"))),
                                  QString::number(bySql("sum(s.kol_vo-s.brak)"))}));
            QCOMPARE(grandTotal(texts[3]),
                     (QStringList{QString::number(bySql("sum(s.brak)")), money(bySql("sum(g.massa*s.kol_vo)")),
                                  QString::number(bySql("sum(s.kol_vo)")),
                                  money(bySql("sum((s.kol_vo-s.brak)*s.cena)"))}));
        }
        qInfo("the month played and checked in %lld ms", clock.elapsed());
    }
};

QTEST_MAIN(TestWholeMonth)
#include "tst_whole_month.moc"
