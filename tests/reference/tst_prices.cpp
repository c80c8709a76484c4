// The price list as the office uses it: operations kept with their norms, the operation
// dialog with its pickers, the norm editor, and the operation picker of the shift record
// dialog with its day-off and shift factors.
#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "journal/Unit1.h"
#include "reference/Unit10.h"
#include "reference/Unit22.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit8.h"
#include "support/Fixtures.h"
#include "support/ListChecks.h"
#include "support/Xlsx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kMonday(2024, 3, 11);

// Operations in list order: КР-1 Сварка (finished, norms 12.50 and 10.00), КР-2 Штамповка
// (blanks, one norm 3.00), then the reserved 7778 and 7777. ОГ-1 Сварка has no norm: it is
// only in the export.
struct Prices : LoggedIn {
    Prices() {
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addProduct(db, 602, "КР-2", 100);
        Fixtures::addProduct(db, 603, "ОГ-1", 100);
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(501, 'Сварка'), (502, 'Штамповка')");
        db.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values(701, 501, 0, 601), (702, 502, "
                "1, 602), "
                "(703, 501, 0, 603)");
        db.exec("insert into accounts_dep.norm(o_id, norma, prize, price) values(701, 200, 5, 10), "
                "(701, 100, 0, 12.5), (702, 50, 0, 3)");
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
    }
    Dataset& rows() const { return DataModule6->Oper; }
    void fromMenu(std::function<void(QDialog*)> step) {
        user.steps << step;
        Form1->N4->trigger();
    }
    int operations() const { return count("select count(*) from accounts_dep.oper"); }
    int norms(int operationId) const {
        return count(QStringLiteral("select count(*) from accounts_dep.norm where o_id=%1").arg(operationId));
    }
};

// Types a value into a cell of the norm grid and presses Enter, as a clerk does.
void typeIntoCell(QTableView* grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid->model()->index(row, column);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QLineEdit* box = nullptr; // the open editor (closed ones linger hidden until deleted)
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) box = e;
    QVERIFY(box);
    box->selectAll();
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

class TestPrices : public QObject {
    Q_OBJECT
private slots:
    void launcherSettings_data() {
        QTest::addColumn<LauncherRow>("row");
        QTest::newRow("menu Цены") << LauncherRow{0, "Изменить", false, true, true, "КР", 2, false, true};
        QTest::newRow("shift record dialog")
            << LauncherRow{1, "Выбрать", true, false, true, "", 4, false, true, false};
    }
    void launcherSettings() {
        QFETCH(LauncherRow, row);
        Prices t;
        Form4->Button1->setVisible(false);
        Form4->Button3->setVisible(false);
        Form4->Edit1->setText("КР");
        QLineEdit box;
        checkLauncher(t, Form4, row, [&] {
            if (row.tag == 0)
                Form1->N4->trigger();
            else
                Form4->pickForShiftRecord(nullptr, {&box}, 0);
        });
        // The shift record dialog reads on in the list, its filter off.
        if (row.tag == 1) QVERIFY(!t.rows().isFiltered());
    }

    // The price handed back: the lowest norm (10.00), doubled on a day off, then × 1.2 in
    // shift 3 or × 1.5 in overtime.
    void pickerHandsBackTheOperation_data() {
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<int>("shift");
        QTest::addColumn<double>("price");
        QTest::newRow("shift 3, day off") << true << 3 << 24.0;
        QTest::newRow("overtime") << false << 4 << 15.0;
        QTest::newRow("overtime, day off") << true << 4 << 30.0;
        QTest::newRow("shift 1") << false << 1 << 10.0;
        QTest::newRow("shift 2") << false << 2 << 10.0;
        QTest::newRow("shift 1, day off") << true << 1 << 20.0;
    }
    void pickerHandsBackTheOperation() {
        QFETCH(bool, dayOff);
        QFETCH(int, shift);
        QFETCH(double, price);
        Prices t;
        Form1->CBox1->setChecked(dayOff);
        Form1->ShiftSelector = shift;
        QLineEdit box;
        int product = 0, operation = 0, kind = -1;
        double handed = 0;
        t.user.steps << [&](QDialog*) {
            QCOMPARE(t.rows().value("id").toInt(), 702); // standing on the record's operation
            typeText(Form4->Edit1, "-1");
            QCOMPARE(t.rows().recordCount(), 1);
            QTest::keyClick(Form4->Edit1, Qt::Key_Return);
        };
        QCOMPARE(Form4->pickForShiftRecord(nullptr, {&box, &product, &operation, &kind, &handed}, 702),
                 int(QDialog::Accepted));
        QCOMPARE(product, 601);
        QCOMPARE(operation, 701);
        QCOMPARE(kind, 0);
        QCOMPARE(QString::number(handed, 'f', 4), QString::number(price, 'f', 4));
        QCOMPARE(box.text(), QStringLiteral("КР-1; Сварка; Готовая продукция"));
        QVERIFY(t.rows().isOpen());
    }

    void pickerWithNothingToChoose() {
        Prices t;
        QLineEdit box;
        int operation = 0;
        t.user.steps << [&](QDialog*) {
            QCOMPARE(t.rows().recNo(), 1); // a new record starts on the first row
            typeText(Form4->Edit1, "Ю");
            Form4->Button2->click();
            doubleClickRow(Form4->DBGrid1, 0);
            QVERIFY(Form4->isVisible());
        };
        Form4->pickForShiftRecord(nullptr, {&box, nullptr, &operation}, 0);
        QCOMPARE(operation, 0);
    }

    void reservedOperationsAreLeftAlone_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("auxiliary works") << 7777;
        QTest::newRow("average piece rate") << 7778;
    }
    void reservedOperationsAreLeftAlone() {
        QFETCH(int, id);
        Prices t;
        QLineEdit box;
        int operation = 0;
        tryEveryCommandOn(
            t, Form4, id, [] { Form1->N4->trigger(); },
            [&] {
                Form4->pickForShiftRecord(nullptr, {&box, nullptr, &operation}, 0);
            });
        QCOMPARE(operation, 0);
        QVERIFY(t.user.shown.isEmpty());
        QCOMPARE(t.user.modals.size(), 2);
        QCOMPARE(t.norms(id), 1);
    }

    // The operation dialog's pickers fill its boxes and keys; missing boxes and an existing
    // combination are refused.
    void operationDialog() {
        Prices t;
        t.fromMenu([&](QDialog*) {
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form10->windowTitle(), QStringLiteral("Заведение новой цены за операцию"));
                QCOMPARE(Form10->ComboBox1->currentIndex(), 0);
                Form10->Button1->click();
                QCOMPARE(t.user.texts().last(), QStringLiteral("Все поля должны быть заполнены!"));
                // Product КР-2 and type Сварка through the pickers.
                t.user.steps << [&](QDialog*) {
                    QVERIFY(DataModule6->Izdel.locate("id", 602));
                    Form3->Button2->click();
                };
                Form10->Button3->click();
                t.user.steps << [&](QDialog*) {
                    QVERIFY(DataModule6->Vid_oper.locate("id", 502));
                    Form8->Button2->click();
                };
                Form10->Button4->click();
                QCOMPARE(Form10->Edit1->text(), QStringLiteral("КР-2"));
                QCOMPARE(Form10->Edit2->text(), QStringLiteral("Штамповка"));
                QCOMPARE(Form10->ProductId, 602);
                QCOMPARE(Form10->OpTypeId, 502);
                Form10->ComboBox1->setCurrentIndex(1); // КР-2 Штамповка blanks exists already
                Form10->Button1->click();
                QCOMPARE(t.user.texts().last(),
                         QStringLiteral("Операция с такими параметрами уже заведена!"));
                QVERIFY(Form10->isVisible());
            };
            Form4->Button1->click();
            QCOMPARE(t.operations(), 8);

            // Changing КР-2 Штамповка onto КР-1 Сварка finished is refused; unchanged it saves.
            QVERIFY(t.rows().locate("id", 702));
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form10->windowTitle(), QStringLiteral("Изменение данных о цене за операцию"));
                QCOMPARE(Form10->ComboBox1->currentIndex(), 1);
                Form10->Button1->click();
                QVERIFY(!Form10->isVisible());
            };
            Form4->Button2->click();
            QVERIFY(t.rows().locate("id", 702));
            t.user.steps << [&](QDialog*) {
                Form10->ProductId = 601;
                Form10->OpTypeId = 501;
                Form10->ComboBox1->setCurrentIndex(0);
                Form10->Button1->click();
                QVERIFY(Form10->isVisible());
            };
            Form4->Button2->click();
        });
        QCOMPARE(t.user.texts().last(), QStringLiteral("Операция с такими параметрами уже заведена!"));
        QCOMPARE(
            t.count(
                "select count(*) from accounts_dep.oper where id=702 and i_id=602 and vid=502 and naimen=1"),
            1);
    }

    // A new operation gets its first norm at once and shows in the list; one left without a
    // norm is not kept.
    void newOperationsFirstNorm() {
        Prices t;
        t.fromMenu([&](QDialog*) {
            for (const QString& norm : {QStringLiteral("80"), QString()}) {
                t.user.steps << [&](QDialog*) {
                    Form10->Edit1->setText("ОГ-1");
                    Form10->ProductId = 603;
                    Form10->Edit2->setText("Штамповка");
                    Form10->OpTypeId = 502;
                    Form10->ComboBox1->setCurrentIndex(norm.isEmpty() ? 1 : 0);
                    t.user.steps << [&](QDialog*) {
                        QCOMPARE(Form22->norm.recordCount(), 0);
                        if (!norm.isEmpty()) {
                            typeIntoCell(Form22->DBGrid1, 0, 0, norm);
                            typeIntoCell(Form22->DBGrid1, 0, 1, "4,25");
                        }
                        QTest::keyClick(Form22->DBGrid1, Qt::Key_Escape); // Esc saves and closes
                    };
                    Form10->Button1->click();
                };
                Form4->Button1->click();
            }
        });
        const QString newOne = "select count(*) from accounts_dep.oper where i_id=603 and vid=502";
        QCOMPARE(t.count(newOne), 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.norm n join accounts_dep.oper o on o.id=n.o_id "
                         "where o.i_id=603 and o.vid=502 and n.norma=80 and n.price=4.25"),
                 1);
        // The second try entered no norm: the operation was taken back and the user told.
        QCOMPARE(t.user.texts().last(),
                 QStringLiteral("Операция не записана: для нее не введено ни одного норматива."));
        QCOMPARE(t.count("select count(*) from accounts_dep.norm where o_id is null"), 0);
    }

    // With "Цены" ticked a double-click opens the operation's norms, by norm quantity; a cell
    // typed is written at once, a new line is a norm of this operation, the last norm stays.
    void normEditor() {
        Prices t;
        t.fromMenu([&](QDialog*) {
            Form4->CheckBox1->setChecked(true);
            QVERIFY(t.rows().locate("id", 701));
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form22->windowTitle(), QStringLiteral("Норматив"));
                QAbstractItemModel* m = Form22->DBGrid1->model();
                QCOMPARE(m->rowCount(), 3); // two norms and the line for a new one
                QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("100"));
                QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("12.50"));
                QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("200"));
                QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("5"));
                typeIntoCell(Form22->DBGrid1, 1, 1, "9.5");
                typeIntoCell(Form22->DBGrid1, 2, 0, "300");
                QCOMPARE(t.norms(701), 3);
                typeIntoCell(Form22->DBGrid1, 0, 1, "1.2.3"); // refused, nothing written
                QCOMPARE(t.user.shown.last().caption, QStringLiteral("Ошибка"));
                // Delete down to the last norm, which stays.
                for (int i = 0; i < 3; ++i) {
                    Form22->DBGrid1->setCurrentIndex(m->index(0, 0));
                    Form22->Button2->click();
                }
                QCOMPARE(t.norms(701), 1);
                QTest::keyClick(Form22->DBGrid1, Qt::Key_Return); // Enter saves and closes
                QVERIFY(!Form22->isVisible());
            };
            doubleClickRow(Form4->DBGrid1, t.rows().recNo() - 1);
            QCOMPARE(t.rows().value("id").toInt(), 701); // back on the same row
        });
        QCOMPARE(t.count("select count(*) from accounts_dep.norm where o_id=701 and norma=300 and price=0"),
                 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.norm where price=12.5"), 0);
    }

    void deletes() {
        Prices t;
        Fixtures::addShiftRecord(t.db, {11, 602, 702, kMonday});
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", 701));
            t.user.answers = {false};
            Form4->Button3->click();
            QCOMPARE(t.operations(), 8);
            // An operation shift records name stays.
            QVERIFY(t.rows().locate("id", 702));
            t.user.answers = {true};
            Form4->Button3->click();
            QCOMPARE(t.user.texts().last(),
                     QStringLiteral("Операцию нельзя удалить: на нее заведены записи смен (1)."));
            // An unused one goes with its norms.
            QVERIFY(t.rows().locate("id", 701));
            t.user.answers = {true};
            Form4->Button3->click();
        });
        QCOMPARE(t.user.shown[0].text, QStringLiteral("Удалить операцию?"));
        QCOMPARE(t.count("select count(*) from accounts_dep.oper where id=701"), 0);
        QCOMPARE(t.norms(701), 0);
        QCOMPARE(t.norms(702), 1);
    }

    // "Excel": every operation, with or without norms, its lowest norm price as a number (empty
    // without a norm) and the kind as text, whatever the list's filter.
    void priceListExport() {
        Prices t;
        QTemporaryDir folder;
        qputenv("TABEL_EXPORT_DIR", folder.path().toUtf8());
        t.fromMenu([&](QDialog*) {
            typeText(Form4->Edit1, "КР-2");
            Form4->Button5->click();
            QVERIFY(Form4->Button5->isEnabled()); // the window's commands are back
        });
        qunsetenv("TABEL_EXPORT_DIR");
        QVERIFY2(t.user.shown.isEmpty(), qPrintable(t.user.texts().join('\n')));
        const QString file = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::A).savedFile();
        QVERIFY(file.startsWith(folder.path()));
        const XlsxSheet sheet = readXlsx(file);
        QStringList lines;
        for (int row = 1; sheet.cells.contains(QStringLiteral("A%1").arg(row)); ++row) {
            QStringList cells;
            for (const char* column : {"A", "B", "C", "D"}) {
                const XlsxCell cell = sheet.cells.value(QStringLiteral("%1%2").arg(column).arg(row));
                cells << (cell.isNumber ? QStringLiteral("#") + cell.value : cell.value);
            }
            lines << cells.join('|');
        }
        QCOMPARE(lines, (QStringList{
                            "Марка|Операция|Цена|Вид",
                            "КР-1|Сварка|#10|Готовая продукция",
                            "КР-2|Штамповка|#3|Заготовки",
                            "ОГ-1|Сварка||Готовая продукция",
                            "Оператор покраски|Оператор покраски||Готовая продукция",
                            "Подсобные рабочие|Подсобные рабочие||Готовая продукция",
                            "Подсобный рабочий бригады|Подсобный рабочий бригады||Готовая продукция",
                            "Среднесдельная|Среднесдельная|#200|Готовая продукция",
                            "Хоз. работы|Хоз. работы|#150|Готовая продукция",
                        }));
        // Columns wide enough for the longest operation name.
        QVERIFY(sheet.columnWidths.value(2) >= QStringLiteral("Подсобный рабочий бригады").size());
    }

    // The filter finds a brand by any part of it; blanks alone switch it off.
    void filterContains() {
        Prices t;
        t.fromMenu([&](QDialog*) {
            typeText(Form4->Edit1, "р-");
            QCOMPARE(t.rows().recordCount(), 2);
            Form4->Edit1->setText("  ");
            QCOMPARE(t.rows().recordCount(), 4);
            QTest::keyClick(Form4->Edit1, Qt::Key_Left);
            QCOMPARE(Form4->Edit1->cursorPosition(), 2); // the box keeps every other key
        });
    }
};

QTEST_MAIN(TestPrices)
#include "tst_prices.moc"
