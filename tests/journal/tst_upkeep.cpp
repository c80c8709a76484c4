// The hours grid follows the shift records: each save or delete rewrites the day's cell.
#include "db/DbError.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QTest>

using Fixtures::hoursCell;

// Each slot builds its own Plant, so no test sees records or grid rows left by another.
class TestUpkeep : public QObject {
    Q_OBJECT

    struct Plant {
        TestDatabase db;
        // Members are destroyed in reverse order of declaration, so dm is torn down before the db
        // it connected to.
        TDataModule6 dm;
        Plant() {
            dm.connectTo(db.params());
            Fixtures::addWorker(db, 11, "Кузнецов К.К.");
            Fixtures::addWorker(db, 12, "Смирнов С.С.");
            // Product operations 701 and 702 belong to products 601 and 602; record() relies on
            // that pairing.
            Fixtures::addProductOperation(db, 601, "КР-1", 701, 501, "Штамповка");
            Fixtures::addProductOperation(db, 602, "КР-2", 702, 502, "Сборка");
        }
        // Operation 701 goes with product 601 and any other operation with 602. The default is
        // shift 1 and operation 701. It returns the new record's id, which remove() and the move
        // tests use.
        int record(int worker, const QDate& d, int hours, int shift = 1, int op = 701) {
            return Fixtures::addShiftRecord(db, {worker, op == 701 ? 601 : 602, op, d, shift, hours});
        }
        // Deletes straight from the shift table without touching the grid, so each test calls
        // afterDelete itself.
        void remove(int id) { db.exec(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(id)); }
        // Counts one worker's grid rows across every month and shift, so a second row for the same
        // month would show up here.
        int rows(int worker) {
            return db.scalar(QStringLiteral("select count(*) from accounts_dep.h_tabel where w_id=%1").arg(worker))
                .toInt();
        }
    };

private slots:
    void firstRecordOfTheMonthInsertsARowWithOnlyThatDay() {
        Plant p;
        const QDate d(2024, 3, 5);
        p.record(11, d, 7);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        QCOMPARE(p.rows(11), 1);
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 7);
        // Days 4 and 6 are day 5's neighbours; neither may be filled, in this row or any other.
        QCOMPARE(p.db.scalar("select count(*) from accounts_dep.h_tabel where d4 is not null or d6 is not null")
                     .toInt(),
                 0);
        // A piece-work row reads back as piece work, not auxiliary.
        QCOMPARE(p.db.scalar("select i_type from accounts_dep.h_tabel where w_id=11").toInt(), 0);
    }

    // A day whose hours add up beyond what a cell holds is refused with a message; nothing of
    // the save stays and the cell keeps its figure.
    void dayTooLongForACellIsRefused() {
        Plant p;
        const QDate d(2024, 3, 5);
        p.record(11, d, 8);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        // These land in shift 1 on operation 702, so the day's sum becomes 8 + 3 × 999999999 =
        // 3000000005.
        for (int n = 0; n < 3; ++n)
            p.record(11, d, 999999999, 1, 702);
        QString refused;
        // If afterSave does not throw, refused stays empty, and QVERIFY2 fails and prints it.
        try {
            HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        } catch (const DbError& e) {
            refused = e.text();
        }
        QVERIFY2(refused.contains("не помещается в табель"), qPrintable(refused));
        // The 8 comes from the first afterSave, so the refused call wrote nothing to the cell.
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 8);
    }

    void secondRecordOfTheDaySums() {
        Plant p;
        const QDate d(2024, 3, 5);
        p.record(11, d, 7);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        // Same worker, shift and day but another operation: the day total crosses operations, 7 +
        // 3 = 10.
        p.record(11, d, 3, 1, 702);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        QCOMPARE(p.rows(11), 1);
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 10);
        // Other shifts and workers are not summed in.
        p.record(11, d, 4, 2);
        p.record(12, d, 5, 1);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 10);
    }

    void deletesLeaveWhatRemains() {
        Plant p;
        const QDate d(2024, 3, 5);
        const QDate other(2024, 3, 6);
        const int first = p.record(11, d, 7);
        const int second = p.record(11, d, 3, 1, 702);
        p.record(11, other, 6);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), other);

        p.remove(first);
        // Only the 3-hour record is left for that day, so the cell drops from 10 to 3.
        HoursGridUpkeep::afterDelete(PieceWorkKey(11, 1), d);
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 3);

        p.remove(second);
        HoursGridUpkeep::afterDelete(PieceWorkKey(11, 1), d);
        const QVariant cell = hoursCell(p.db, 11, 1, d);
        // Once a day has no records, it reads 0, not NULL. The month's row stays, and the 6th
        // keeps its 6.
        QVERIFY(!cell.isNull());
        QCOMPARE(cell.toInt(), 0);
        QCOMPARE(p.rows(11), 1);
        QCOMPARE(hoursCell(p.db, 11, 1, other).toInt(), 6);
    }

    void deleteWithoutARowChangesNothing() {
        Plant p;
        // No grid row exists, and afterDelete must not create one for a day with nothing in it.
        HoursGridUpkeep::afterDelete(PieceWorkKey(11, 1), QDate(2024, 3, 5));
        QCOMPARE(p.rows(11), 0);
    }

    void zeroHoursAreWrittenAsZero() {
        Plant p;
        // The 31st exercises the last day column, and a zero total must be stored, not left NULL.
        const QDate d(2024, 3, 31);
        p.record(11, d, 0);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        const QVariant cell = hoursCell(p.db, 11, 1, d);
        QVERIFY(!cell.isNull());
        QCOMPARE(cell.toInt(), 0);
    }

    void movedRecordUpdatesBothCells_data() {
        QTest::addColumn<int>("newWorker");
        QTest::addColumn<int>("newShift");
        QTest::addColumn<QDate>("newDate");
        // Each row changes one part of the key. The April row puts the new cell in a different
        // month's row from the old one.
        QTest::newRow("to another day") << 11 << 1 << QDate(2024, 3, 6);
        QTest::newRow("to another shift") << 11 << 2 << QDate(2024, 3, 5);
        QTest::newRow("to another worker") << 12 << 1 << QDate(2024, 3, 5);
        QTest::newRow("to another month") << 11 << 1 << QDate(2024, 4, 1);
    }
    void movedRecordUpdatesBothCells() {
        QFETCH(int, newWorker);
        QFETCH(int, newShift);
        QFETCH(QDate, newDate);
        Plant p;
        const QDate d(2024, 3, 5);
        const int id = p.record(11, d, 8);
        p.record(11, d, 2, 1, 702);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 10);

        // Moves the 8-hour record in the table itself; afterChange is then told both the old and
        // the new key.
        p.db.exec(QStringLiteral("update accounts_dep.smena set w_id=%1, smena=%2, data='%3'::date where id=%4")
                      .arg(newWorker)
                      .arg(newShift)
                      .arg(newDate.toString(Qt::ISODate))
                      .arg(id));
        HoursGridUpkeep::afterChange(PieceWorkKey(11, 1), d, PieceWorkKey(newWorker, newShift), newDate);
        // The old cell loses the moved 8 (10 − 8 = 2), and the new cell holds only the moved
        // record.
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 2);
        QCOMPARE(hoursCell(p.db, newWorker, newShift, newDate).toInt(), 8);
    }

    void unchangedKeyIsOneUpdate() {
        Plant p;
        const QDate d(2024, 3, 5);
        const int id = p.record(11, d, 8);
        HoursGridUpkeep::afterSave(PieceWorkKey(11, 1), d);
        p.db.exec(QStringLiteral("update accounts_dep.smena set time=5 where id=%1").arg(id));
        // Old and new keys are equal, so the one cell is rewritten from the new total and no
        // second row appears.
        HoursGridUpkeep::afterChange(PieceWorkKey(11, 1), d, PieceWorkKey(11, 1), d);
        QCOMPARE(hoursCell(p.db, 11, 1, d).toInt(), 5);
        QCOMPARE(p.rows(11), 1);
    }

    void statementsKeepTheirText() {
        const PieceWorkKey k(42, 3);
        // Dates go out as DD.MM.YYYY: 2024-02-01 becomes '01.02.2024'.
        QCOMPARE(k.dayTotalSql(QDate(2024, 2, 1)),
                 QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=42 and smena=3 and "
                                "data=to_date('01.02.2024', 'DD.MM.YYYY') group by w_id, smena, data"));
        QCOMPARE(k.rowCountSql(2, 2024), QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel where "
                                                        "w_id=42 and smena=3 and month=2 and year=2024"));
        // The day number picks the column: day 1 gives d1.
        QCOMPARE(k.updateCellSql(1, 9, 2, 2024), QStringLiteral("update accounts_dep.h_tabel set d1=9 where w_id=42 "
                                                                "and smena=3 and month=2 and year=2024"));
        QCOMPARE(k.insertRowSql(1, 9, 2, 2024),
                 QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d1) values(3, 42, 2, 2024, 9)"));
    }
};

// QTEST_MAIN supplies main(), which runs every private slot in turn.
QTEST_MAIN(TestUpkeep)
#include "tst_upkeep.moc"
