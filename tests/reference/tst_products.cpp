// The product list as the office uses it: kept from the menu (a product goes with its
// operations, norms and shift records, and the hours grid follows), and as the product
// picker of the operation dialog.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit3.h"
#include "reference/Unit7.h"
#include "support/Fixtures.h"
#include "support/ListChecks.h"
#include "ui/DataGrid.h"
#include "ui/LookupBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Monday 11 March 2024; the hours grid keeps this day in column d11 of the row for month 3, year
// 2024, as the inserts below show.
const QDate kMonday(2024, 3, 11);

// Three products of the group "Кронштейны" (list order КР-1, КР-2, ОГ-1, then the reserved
// products) and a group no longer in use.
struct Products : LoggedIn {
    // The tests count 8 products at the start: the three added here and the five reserved ids
    // 7777–7781. Group 101 is added with the extra flag set, and the product dialog leaves it out
    // of its groups.
    Products() {
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 101, "Старые", true);
        Fixtures::addProduct(db, 601, "КР-1", 100, 1.5);
        Fixtures::addProduct(db, 602, "КР-2", 100, 0.25);
        Fixtures::addProduct(db, 603, "ОГ-1", 100, 2);
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
    }
    Dataset& rows() const { return DataModule6->Izdel; }
    // The step is queued before the trigger because the list opens modally, and each queued step
    // is what the user does in the next dialog that opens.
    void fromMenu(std::function<void(QDialog*)> step) {
        user.steps << step;
        Form1->N3->trigger();
    }
    // Counts every product row, reserved ones included, so a product refused or kept leaves it at
    // 8.
    int products() const { return count("select count(*) from cmn_gds_and_srv.gds_and_srv"); }
};

} // namespace

class TestProducts : public QObject {
    Q_OBJECT
private slots:
    // Before each opening the list is left with "Добавить" and "Удалить" hidden and "КР" in
    // its filter box; what a launcher does not set survives.
    void launcherSettings_data() {
        QTest::addColumn<LauncherRow>("row");
        // The 2 and 8 match the rows the filter leaves. "КР" keeps КР-1 and КР-2; an empty box
        // shows all eight.
        QTest::newRow("menu Изделия") << LauncherRow{0, "Изменить", false, true, true, "КР", 2, false, true};
        QTest::newRow("operation dialog")
            << LauncherRow{1, "Выбрать", true, false, true, "", 8, false, false};
    }
    void launcherSettings() {
        QFETCH(LauncherRow, row);
        Products t;
        // The buttons are hidden and the box filled before launching, so a setting that survives
        // shows that the launcher left it alone.
        Form3->Button1->setVisible(false);
        Form3->Button3->setVisible(false);
        Form3->Edit1->setText("КР");
        QLineEdit brand;
        int productId = 0;
        checkLauncher(t, Form3, row, [&] {
            // Tag 0 opens the list from the menu. Any other tag opens it as the operation dialog's
            // picker, which writes into the line edit and id.
            if (row.tag == 0)
                Form1->N3->trigger();
            else
                Form3->pickForOperation(nullptr, {&brand, &productId});
        });
    }

    // The picker hides the filter box when it returns and the menu does not show it again.
    void noFilterBoxAfterThePicker() {
        Products t;
        QLineEdit brand;
        int productId = 0;
        // The empty step leaves the picker without choosing, so only its own return path runs
        // before the menu opens the list.
        t.user.steps << [](QDialog*) {};
        Form3->pickForOperation(nullptr, {&brand, &productId});
        t.fromMenu([&](QDialog*) { QVERIFY(!Form3->Edit1->isVisible()); });
    }

    void addAndChange() {
        Products t;
        t.fromMenu([&](QDialog*) {
            // The add dialog is opened from row 3, and after the save the list is expected back on
            // row 3, now with 9 rows.
            t.rows().setRecNo(3);
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form7->windowTitle(), QStringLiteral("Заведение нового изделия (7)"));
                QVERIFY(Form7->Edit1->text().isEmpty() && Form7->Edit2->text().isEmpty());
                // Only the groups in use are offered (the installation's own and ours).
                QCOMPARE(Form7->cb_item->count(), 2);
                // The blanks around the brand are typed in, but the row is looked up below as
                // 'ШМ-2', so they are trimmed before saving.
                typeText(Form7->Edit1, " ШМ-2 ");
                // The amount box turns the comma into a point and drops the blank and the letter:
                // "2,5 р" reads "2.5".
                typeText(Form7->Edit2, "2,5 р");
                QCOMPARE(Form7->Edit2->text(), QStringLiteral("2.5"));
                Form7->cb_item->setKeyValue(100);
                Form7->Button1->click();
                QVERIFY(!Form7->isVisible());
            };
            Form3->Button1->click();
            QCOMPARE(t.count("select count(*) from cmn_gds_and_srv.gds_and_srv where s_caption='ШМ-2' and "
                             "s_description='' and id_msm_bs=6 and massa=2.5 and id_class_item=100"),
                     1);
            // 8 products before the add, plus the new one.
            QCOMPARE(t.rows().recordCount(), 9);
            QCOMPARE(t.rows().recNo(), 3);

            // Change КР-2: the dialog starts from the product, the list stays on its row.
            t.rows().setRecNo(2);
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form7->windowTitle(), QStringLiteral("Изменение данных изделия (7)"));
                QCOMPARE(Form7->Edit1->text(), QStringLiteral("КР-2"));
                // The stored 0.25 is shown with a point, the same form the box produces when
                // typing.
                QCOMPARE(Form7->Edit2->text(), QStringLiteral("0.25"));
                QCOMPARE(Form7->cb_item->shownText(), QStringLiteral("Кронштейны"));
                Form7->Edit1->setText("КР-2А");
                Form7->Button1->click();
            };
            Form3->Button2->click();
            QCOMPARE(t.db.scalar("select s_caption from cmn_gds_and_srv.gds_and_srv where id=602").toString(),
                     QStringLiteral("КР-2А"));
            QCOMPARE(t.rows().recNo(), 2);

            // Saving a product unchanged is no duplicate of itself.
            t.user.steps << [&](QDialog*) { Form7->Button1->click(); };
            Form3->Button2->click();
            QVERIFY(t.user.shown.isEmpty());
        });
    }

    // What the dialog refuses: the dialog stays open and nothing is written.
    void refusedProducts_data() {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("message");
        const QString missing = QStringLiteral("Все поля должны быть заполнены!");
        // A brand of blanks counts as missing, so the brand is trimmed before the check.
        QTest::newRow("no brand") << "  "
                                  << "1" << 100 << missing;
        QTest::newRow("no amount") << "ШМ-9"
                                   << "" << 100 << missing;
        QTest::newRow("no group") << "ШМ-9"
                                  << "1" << 0 << missing;
        QTest::newRow("not a number") << "ШМ-9"
                                      << "1.2.3" << 100 << "Расценка должна быть числом, например 1.5";
        // A lone comma turns into a lone point, which is not a number, so it fails like "1.2.3".
        QTest::newRow("a lone mark") << "ШМ-9"
                                     << "," << 100 << "Расценка должна быть числом, например 1.5";
        // The duplicate check ignores case and the blanks around the brand: "кр-1" meets КР-1 and
        // " ог-1 " meets ОГ-1.
        QTest::newRow("brand in other case") << "кр-1"
                                             << "1" << 100 << "Такая марка изделия уже заведена!";
        QTest::newRow("brand with blanks") << " ог-1 "
                                           << "1" << 100 << "Такая марка изделия уже заведена!";
    }
    void refusedProducts() {
        QFETCH(QString, brand);
        QFETCH(QString, amount);
        QFETCH(int, group);
        QFETCH(QString, message);
        Products t;
        t.fromMenu([&](QDialog*) {
            t.user.steps << [&](QDialog*) {
                Form7->Edit1->setText(brand);
                Form7->Edit2->setText(amount);
                // Group 0 stands for no choice and is passed as an empty key.
                Form7->cb_item->setKeyValue(group ? QVariant(group) : QVariant());
                Form7->Button1->click();
                QVERIFY(Form7->isVisible());
            };
            Form3->Button1->click();
        });
        // Each refusal shows exactly one error message and writes nothing, so the count stays at
        // 8.
        QCOMPARE(t.user.shown.size(), 1);
        QCOMPARE(t.user.shown[0].text, message);
        QCOMPARE(t.user.shown[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(int(t.user.shown[0].icon), int(Messages::Icon::Error));
        QCOMPARE(t.products(), 8);
    }

    // The reserved products (auxiliary works, average rate, assistants, painting operators,
    // crew assistants) are never changed, chosen or deleted; the commands say nothing.
    void reservedProductsAreLeftAlone_data() {
        QTest::addColumn<int>("id");
        // Five rows, one for each reserved id from 7777 to 7781.
        for (int id = 7777; id <= 7781; ++id)
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }
    void reservedProductsAreLeftAlone() {
        QFETCH(int, id);
        Products t;
        // The reserved product gets a shift record, so deleting it would have had a record to take
        // along.
        Fixtures::addShiftRecord(t.db, {11, id, id, kMonday});
        QLineEdit brand;
        int productId = 0;
        // The first launcher opens the list from the menu and the second as the operation dialog's
        // picker; the reserved row is tried through both.
        tryEveryCommandOn(
            t, Form3, id, [] { Form1->N3->trigger(); },
            [&] {
                Form3->pickForOperation(nullptr, {&brand, &productId});
            });
        // The picker never wrote an id, so choosing a reserved product is refused without a
        // message.
        QCOMPARE(productId, 0);
        QVERIFY(t.user.shown.isEmpty());
        // Only the two list openings were modal, so no product dialog opened for a reserved row.
        QCOMPARE(t.user.modals.size(), 2); // the two lists, no dialog
        QCOMPARE(t.products(), 8);
        QCOMPARE(t.count("select count(*) from accounts_dep.smena"), 1);
    }

    void pickerHandsBackTheProduct() {
        Products t;
        // The stored brand gets blanks on both sides; the picker must hand it back trimmed.
        t.db.exec("update cmn_gds_and_srv.gds_and_srv set s_caption=' ОГ-1  ' where id=603");
        QLineEdit brand;
        int productId = 0;
        t.user.steps << [&](QDialog*) {
            // "Ю" matches no brand, so choosing by button or by double-click has no row and the
            // picker stays open.
            typeText(Form3->Edit1, "Ю");
            QCOMPARE(t.rows().recordCount(), 0);
            Form3->Button2->click(); // nothing to choose
            doubleClickRow(Form3->DBGrid1, 0);
            QVERIFY(Form3->isVisible());
            Form3->Edit1->clear();
            QVERIFY(t.rows().locate("id", 603));
            // Return in the filter box chooses the current row, ОГ-1.
            QTest::keyClick(Form3->Edit1, Qt::Key_Return);
        };
        QCOMPARE(Form3->pickForOperation(nullptr, {&brand, &productId}), int(QDialog::Accepted));
        QCOMPARE(brand.text(), QStringLiteral("ОГ-1"));
        QCOMPARE(productId, 603);
    }

    // The products' filter box keeps only Up and Down; every other key edits as usual.
    void filterBoxKeys() {
        Products t;
        t.fromMenu([&](QDialog*) {
            QLineEdit* box = Form3->Edit1;
            // Lower-case "кр" still keeps КР-1 and КР-2, so the filter ignores case.
            typeText(box, "кр");
            QCOMPARE(t.rows().recordCount(), 2);
            // Down moves the list from КР-1 to КР-2 while the focus stays in the box.
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(t.rows().value("marka").toString(), QStringLiteral("КР-2"));
            // Unlike Up and Down, Left moves the cursor: in "кр" it goes from 2 to 1, and Delete
            // then removes "р", leaving "к". That still matches the same two products.
            QTest::keyClick(box, Qt::Key_Left);
            QCOMPARE(box->cursorPosition(), 1);
            QTest::keyClick(box, Qt::Key_Delete);
            QCOMPARE(box->text(), QStringLiteral("к"));
            QCOMPARE(t.rows().recordCount(), 2);
        });
    }

    void deleteThreshold_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("threshold");
        // Each row expects the month before today's, written without a leading zero (March gives
        // 2); January wraps to 12. The rest of the text is the same in all three rows.
        QTest::newRow("January") << QDate(2026, 1, 20) << "01.12.2000";
        QTest::newRow("March") << QDate(2026, 3, 31) << "01.2.2000";
        QTest::newRow("December") << QDate(2026, 12, 1) << "01.11.2000";
    }
    void deleteThreshold() {
        QFETCH(QDate, today);
        // QTEST compares the result with the row's "threshold" column.
        QTEST(TForm3::deleteThresholdText(today), "threshold");
    }

    // КР-1 has two operations (three norms) and records of two workers; Кузнецов also has a
    // record of ОГ-1 that day. Hours grid before: Кузнецов 8 + 3 = 11, Смирнов 5 (shift 2).
    void deleteQuestions_data() {
        // The answers reply to the questions in order. The first asks about the norms and the
        // second about the records; a "no" stops further questions and keeps the product.
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes to everything") << QList<bool>{true, true} << 2 << true;
        QTest::newRow("operations kept") << QList<bool>{false} << 1 << false;
        QTest::newRow("no at the end") << QList<bool>{true, false} << 2 << false;
    }
    void deleteQuestions() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(bool, deleted);
        Products t;
        // The last argument gives the norms: 2 + 1 = 3 for КР-1's operations 701 and 702, and 1
        // for ОГ-1's 703.
        Fixtures::addOperation(t.db, 701, 601, 2, 2);
        Fixtures::addOperation(t.db, 702, 601, 3, 1);
        Fixtures::addOperation(t.db, 703, 603, 2, 1);
        // Worker 11 has 8 hours on КР-1 and 3 on ОГ-1 in shift 1 (11 in all); worker 12 has 5 on
        // КР-1 in shift 2.
        Fixtures::addShiftRecord(t.db, {11, 601, 701, kMonday, 1, 8});
        Fixtures::addShiftRecord(t.db, {11, 603, 703, kMonday, 1, 3});
        Fixtures::addShiftRecord(t.db, {12, 601, 702, kMonday, 2, 5});
        // The grid row for worker 11 holds d11 = 11, matching 8 + 3, and d12 = 7 for a day with no
        // records. Worker 12's d11 holds his 5 hours.
        t.db.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d11, d12) values(11, 1, 3, "
                  "2024, 11, 7),"
                  " (12, 2, 3, 2024, 5, null)");
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", 601));
            t.user.answers = answers;
            Form3->Button3->click();
            // КР-1 is row 1 in list order, so the list is on row 1 whether or not the product
            // went.
            QCOMPARE(t.rows().recNo(), 1);
        });
        QStringList asked;
        for (const auto& s : t.user.shown)
            if (s.kind == QLatin1String("ask")) {
                asked << s.text;
                QCOMPARE(s.caption, QStringLiteral("Удаление"));
            }
        QCOMPARE(asked.size(), questions);
        QCOMPARE(asked[0], QStringLiteral("По изделию есть расценки они будут удалены!!!"));
        if (questions > 1)
            QCOMPARE(asked[1],
                     QStringLiteral("По изделию есть операции в текущем, предыдущем месяцах и ранее, они "
                                    "будут удалены. Удалить изделие? "));
        // When the first question is answered "no", a plain message follows that explains why the
        // product stays.
        if (answers == QList<bool>{false})
            QCOMPARE(t.user.shown.last().kind, QStringLiteral("show")); // says why the product stays

        // After a delete, only the hours of ОГ-1's record remain on 11 March for worker 11 (11 − 8
        // = 3), and none for worker 12 (5 − 5 = 0).
        const int gone = deleted ? 1 : 0;
        QCOMPARE(t.count("select count(*) from cmn_gds_and_srv.gds_and_srv where id=601"), 1 - gone);
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where i_id=601"), deleted ? 0 : 2);
        QCOMPARE(t.count("select count(*) from accounts_dep.oper where i_id=601"), deleted ? 0 : 2);
        QCOMPARE(t.count("select count(*) from accounts_dep.norm where o_id in (701, 702)"), deleted ? 0 : 3);
        // The other product keeps everything; the grid equals the records left.
        QCOMPARE(t.count("select count(*) from accounts_dep.smena where i_id=603"), 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.norm where o_id=703"), 1);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), deleted ? 3 : 11);
        QCOMPARE(Fixtures::hoursCell(t.db, 12, 2, kMonday).toInt(), deleted ? 0 : 5);
        // Day 12 had no records of КР-1, so its 7 hours are left unchanged.
        QCOMPARE(t.db.scalar("select d12 from accounts_dep.h_tabel where w_id=11").toInt(), 7);
    }

    void productWithNothingIsAskedOnce() {
        Products t;
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", 602));
            // КР-2 has no norms or records, so only the final question is asked, and one "yes"
            // deletes it.
            t.user.answers = {true};
            Form3->Button3->click();
        });
        QCOMPARE(t.user.shown.size(), 1);
        QCOMPARE(t.user.shown[0].text, QStringLiteral("Удалить изделие? "));
        QCOMPARE(t.count("select count(*) from cmn_gds_and_srv.gds_and_srv where id=602"), 0);
    }

    // A statement the database refuses in the middle of the delete leaves everything as it was.
    void refusedDeleteLeavesEverything() {
        Products t;
        Fixtures::addOperation(t.db, 701, 601, 2, 2);
        Fixtures::addShiftRecord(t.db, {11, 601, 701, kMonday, 1, 8});
        // The grid cell matches the single 8-hour record, so an undone delete can be checked
        // against 8.
        t.db.exec(
            "insert into accounts_dep.h_tabel(w_id, smena, month, year, d11) values(11, 1, 3, 2024, 8)");
        t.db.exec("create function pg_temp_refuse() returns trigger language plpgsql as "
                  "$$ begin raise exception 'изделие заблокировано учетной системой'; end $$");
        // Any delete of a product row now fails with the database's message, after whatever the
        // delete has already done to the other tables.
        t.db.exec("create trigger refuse before delete on cmn_gds_and_srv.gds_and_srv "
                  "for each row execute function pg_temp_refuse()");
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", 601));
            // Both questions are answered "yes", so the delete gets as far as the product row
            // itself.
            t.user.answers = {true, true};
            Form3->Button3->click();
        });
        // The database's own text reaches the user through the standard error message.
        QCOMPARE(t.user.shown.last().kind, QStringLiteral("standardError"));
        QVERIFY2(t.user.shown.last().text.contains("изделие заблокировано учетной системой"),
                 qPrintable(t.user.shown.last().text));
        // Everything the delete touched is as before: the product, the shift record, the
        // operation, its two norms and the 8 grid hours. So the earlier steps are undone together
        // with the refused one.
        QCOMPARE(t.products(), 8);
        QCOMPARE(t.count("select count(*) from accounts_dep.smena"), 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.oper where i_id=601"), 1);
        QCOMPARE(t.count("select count(*) from accounts_dep.norm where o_id=701"), 2);
        QCOMPARE(Fixtures::hoursCell(t.db, 11, 1, kMonday).toInt(), 8);
    }
};

QTEST_MAIN(TestProducts)
#include "tst_products.moc"
