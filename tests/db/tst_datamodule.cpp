// The shared data module: every stored statement runs against the installation's schema,
// the count check, the decimal normaliser and how a refused statement is reported.
#include "db/DbError.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "support/FakeMessages.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "ui/Guard.h"

#include <QTest>

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    // Seeds one worker, product, operation, shift record and grid row. It then opens each
    // reference dataset, the four shift datasets and the three grid datasets, and runs the
    // operation commands.
    void everyStoredStatementRuns() {
        TestDatabase db;
        TDataModule6 dm;
        dm.connectTo(db.params());
        Fixtures::addWorker(db, 501, "Иванов И.И.");
        Fixtures::addProductOperation(db, 601, "КР-1", 701, 501, "Штамповка");
        const QDate day(2024, 2, 1);
        Fixtures::addShiftRecord(db, {501, 601, 701, day, 1});
        // A grid row for worker 501, shift 1, February 2024, with 8 hours in d1.
        db.exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d1) values(501, 1, 2, 2024, 8)");

        // Each reference dataset must find at least the one row seeded for it.
        for (Dataset* ds : {&dm.Workers, &dm.Izdel, &dm.Vid_oper, &dm.Oper}) {
            ds->open();
            QVERIFY(ds->recordCount() > 0);
            ds->close();
        }
        // Only shift 1 holds the seeded record, so shifts 2 to 4 must come back empty. All four
        // must still carry every listed field.
        for (int shift = 1; shift <= 4; ++shift) {
            Dataset& ds = dm.smenaDataset(shift);
            ds.setParam("data", day);
            ds.open();
            QCOMPARE(ds.recordCount(), shift == 1 ? 1 : 0);
            for (const char* field : {"id", "data", "smena", "i_id", "o_id", "w_id", "cena", "fio", "marka", "vid",
                                      "nmn", "naimen", "brak", "kol_vo", "summa", "prize", "color", "time", "ok",
                                      "vvod", "id_doc", "id_doc_item", "f_gds_qty_use", "id_gds_use", "id_cons_use"})
                QVERIFY2(ds.hasField(field), field);
        }
        QCOMPARE(dm.Smena1.value("summa").toDouble(), 15.0);
        QCOMPARE(dm.Smena1.value("nmn").toString(), QStringLiteral("Готовая продукция"));

        // All three grid datasets share the same month and a date range of 1 February up to 1
        // March 2024.
        Dataset* grids[] = {&dm.H_Tabel_1, &dm.H_Tabel_2, &dm.H_Tabel_3};
        for (Dataset* ds : grids) {
            ds->setParam("mnth", 2);
            ds->setParam("yea", 2024);
            ds->setParam("date1", QDate(2024, 2, 1));
            ds->setParam("date2", QDate(2024, 3, 1));
            ds->open();
        }
        // Only H_Tabel_1 is checked: its one row sums the 8 hours of d1 against the record's 15.0.
        QCOMPARE(dm.H_Tabel_1.recordCount(), 1);
        QCOMPARE(dm.H_Tabel_1.value("summ").toInt(), 8);
        QCOMPARE(dm.H_Tabel_1.value("cena_all").toDouble(), 15.0);
        // 15 / 8 = 1.875, which gives 1.88 at two places.
        QCOMPARE(dm.H_Tabel_1.value("average_price").toDouble(), 1.88); // 15 / 8 rounded

        // Operation commands, inside a transaction that is thrown away.
        Transaction tx(TDataModule6::kConnectionName);
        dm.Oper_ins.setParam("oper_vid", 501);
        dm.Oper_ins.setParam("naimen", 1);
        dm.Oper_ins.setParam("i_id", 601);
        // Execute returns the number of rows written: one new operation.
        QCOMPARE(dm.Oper_ins.execute(), 1);
        // The id of the inserted row is taken as the largest id, then used by the edit and the
        // delete.
        const int id = db.scalar("select max(id) from accounts_dep.oper").toInt();
        dm.Oper_ed.setParam("oper_vid", 501);
        dm.Oper_ed.setParam("naimen", 0);
        dm.Oper_ed.setParam("i_id", 601);
        // The new price is passed as text, not as a number.
        dm.Oper_ed.setParam("cena_new", "0");
        dm.Oper_ed.setParam("id", id);
        dm.Oper_ed.execute();
        dm.Oper_del.setParam("id", id);
        dm.Oper_del.execute();
    }

    // countCheck returns 0 and shows nothing while the count is zero. It returns 1 and shows its
    // text once the count is above zero. The Control dataset must be closed after every call.
    void countCheck() {
        TestDatabase db;
        TDataModule6 dm;
        dm.connectTo(db.params());
        FakeMessages user;
        QCOMPARE(dm.countCheck("select count(*) as cnt from accounts_dep.person", "Уже есть"), 0);
        QVERIFY(user.shown.isEmpty());
        QVERIFY(!dm.Control.isOpen());

        Fixtures::addWorker(db, 1, "Петров П.П.");
        QCOMPARE(dm.countCheck("select count(*) as cnt from accounts_dep.person", "Уже есть"), 1);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown[0].text, QStringLiteral("Уже есть"));
        QCOMPARE(user.shown[0].caption, QStringLiteral("Ошибка"));
        // The message is shown with the caption "Ошибка" and the error icon.
        QCOMPARE(int(user.shown[0].icon), int(Messages::Icon::Error));
        QVERIFY(!dm.Control.isOpen());

        user.clear();
        // Any count above zero gives 1, here 2. With no text argument, the message shown is empty.
        QCOMPARE(dm.countCheck("select 2 as cnt"), 1);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown[0].text, QString());
    }

    // Each row gives the delimiter set, the typed text, the expected written text and the
    // delimiter reported afterwards. An empty delimiter turns into a point only when a comma was
    // replaced: "7,25" leaves ".", while "7" leaves it empty.
    void normaliser_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("delimiterAfter");
        QTest::newRow("comma becomes point") << "." << "12,5" << "12.5" << ".";
        QTest::newRow("point stays") << "." << "12.5" << "12.5" << ".";
        QTest::newRow("whole number unchanged") << "." << "125" << "125" << ".";
        // "1.234,5" becomes "1.234.5": the existing point stays and only the comma takes the
        // delimiter.
        QTest::newRow("only the comma is replaced") << "." << "1.234,5" << "1.234.5" << ".";
        QTest::newRow("comma delimiter") << "," << "3.75" << "3,75" << ",";
        QTest::newRow("empty delimiter gives point") << "" << "7,25" << "7.25" << ".";
        QTest::newRow("empty delimiter, no separator") << "" << "7" << "7" << "";
        QTest::newRow("longer delimiter inserted whole") << "::" << "1,5" << "1::5" << "::";
        QTest::newRow("empty text") << "." << "" << "" << ".";
    }
    void normaliser() {
        QFETCH(QString, delimiter);
        QFETCH(QString, typed);
        // A fresh module for each row, so the only delimiter it has is the one set here.
        TDataModule6 dm;
        dm.setDecimalDelimiter(delimiter);
        QTEST(dm.normalizeDecimal(typed), "written");
        QTEST(dm.decimalDelimiter(), "delimiterAfter");
    }

    // guarded runs the block. The failing execute leaves it before reachedAfter is set, and
    // exactly one message is shown, of kind standardError and carrying the driver's text.
    void refusedStatementShowsTheDriverTextOnce() {
        TestDatabase db;
        TDataModule6 dm;
        dm.connectTo(db.params());
        FakeMessages user;
        bool reachedAfter = false;
        guarded([&] {
            dm.SQL_exec.setSql("insert into accounts_dep.no_such_table values(1)");
            dm.SQL_exec.execute();
            reachedAfter = true;
        });
        QVERIFY(!reachedAfter);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown[0].kind, QStringLiteral("standardError"));
        QVERIFY2(user.shown[0].text.contains("no_such_table"), qPrintable(user.shown[0].text));
    }

    // The first insert succeeds and the second fails, so commit is never reached. The transaction
    // ends without a commit and takes the first insert with it: no row and one message.
    void transactionRollsBackWhenNotCommitted() {
        TestDatabase db;
        TDataModule6 dm;
        dm.connectTo(db.params());
        FakeMessages user;
        guarded([&] {
            Transaction tx(TDataModule6::kConnectionName);
            dm.SQL_exec.setSql("insert into accounts_dep.person(fio) values('Сидоров С.С.')");
            dm.SQL_exec.execute();
            dm.SQL_exec.setSql("insert into accounts_dep.person(no_such_column) values(1)");
            dm.SQL_exec.execute();
            tx.commit();
        });
        QCOMPARE(db.scalar("select count(*) from accounts_dep.person where fio='Сидоров С.С.'").toInt(), 0);
        QCOMPARE(user.shown.size(), 1);
    }

    void datasetBrowsingAndFilter() {
        TestDatabase db;
        TDataModule6 dm;
        dm.connectTo(db.params());
        Fixtures::addWorker(db, 1, "Абрамов А.А.");
        Fixtures::addWorker(db, 2, "О'Нил Б.Б.");
        Fixtures::addWorker(db, 3, "Борисов В.В.");
        Dataset& w = dm.Workers;
        w.open();
        // The rows come in name order (Абрамов, Борисов, О'Нил), and the position starts at 1.
        QCOMPARE(w.recordCount(), 3);
        QCOMPARE(w.recNo(), 1);
        w.last();
        QCOMPARE(w.value("FIO").toString(), QStringLiteral("О'Нил Б.Б."));
        w.next();
        // Moving past the last row sets eof.
        QVERIFY(w.eof());
        QVERIFY(w.locate("id", 3));
        // Id 3 is Борисов, the second row by name.
        QCOMPARE(w.recNo(), 2);
        QVERIFY(!w.locate("id", 99));
        // A failed locate leaves the position where it was.
        QCOMPARE(w.recNo(), 2);
        // A name with an apostrophe is matched by a predicate, not by pasted filter text.
        const QString prefix = QStringLiteral("О'");
        // The predicate is used only while filtering is on. recordCount then counts just the
        // matching rows and returns to 3 once filtering is off.
        w.setFilter([prefix](const DatasetRow& r) { return r.value("fio").toString().startsWith(prefix); });
        w.setFiltered(true);
        QCOMPARE(w.recordCount(), 1);
        w.setFiltered(false);
        QCOMPARE(w.recordCount(), 3);
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
