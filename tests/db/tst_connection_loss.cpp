// The database server restarted, or the session cut, in the middle of a working day: the user
// gets one plain message, the next command works on a fresh connection, and a write that was
// cut off left nothing behind.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "support/Fixtures.h"
#include "timesheets/MonthRebuild.h"
#include "support/LoggedIn.h"
#include "support/OtherWorkstation.h"
#include "ui/DataGrid.h"

#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

const QString kLost = QStringLiteral("Связь с сервером базы данных прерывалась");

// A worker with two records in today's first shift, the journal open on them.
struct Day : LoggedIn {
    QDate today = QDate::currentDate();
    Day() {
        Fixtures::addWorker(db, 11, QStringLiteral("Иванов И.И."));
        Fixtures::addProductOperation(db, 601, QStringLiteral("КР-1"), 701, 802, QStringLiteral("Сварка"));
        for (int pieces : {10, 20}) {
            Fixtures::ShiftRecord r{11, 601, 701, today};
            r.pieces = pieces;
            r.hours = 4;
            Fixtures::addShiftRecord(db, r);
        }
        MonthRebuild::shifts(today.month(), today.year()); // the grid as the records say: 8 hours today
        Form1->show(); // the journal loads today's first shift
    }
    Dataset& shown() const { return Form1->DBGrid2->source()->dataset(); }
    int journalRows() const { return shown().recordCount(); }
    int backend() const { return DataModule6->readValue(QStringLiteral("select pg_backend_pid()")).toInt(); }
    // Only what the user was shown since the last look.
    QVector<FakeMessages::Shown> said() {
        const QVector<FakeMessages::Shown> out = user.shown;
        user.clear();
        return out;
    }
};

} // namespace

class TestConnectionLoss : public QObject {
    Q_OBJECT
private slots:
    // The program's session is ended by the server: one message, then "Обновить" works.
    void sessionEnded() {
        Day day;
        QCOMPARE(day.journalRows(), 2);
        const int before = day.backend();
        day.db.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(before));
        Form1->Button8->click();
        const auto first = day.said();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].kind, QStringLiteral("show"));
        QVERIFY(first[0].text.startsWith(kLost));
        Form1->Button8->click();
        QVERIFY(day.said().isEmpty());
        QCOMPARE(day.journalRows(), 2);
        QVERIFY(day.backend() != before);
    }

    // A delete cut off while it waits for the month's grid: the record and the grid are
    // as they were; deleting again after the message works and the grid follows.
    void writeCutOff() {
        Day day;
        QCOMPARE(Fixtures::hoursCell(day.db, 11, 1, day.today).toInt(), 8);
        const int pid = day.backend();
        const QString monthLock = QStringLiteral("h_tabel:month:%1:%2").arg(day.today.month()).arg(day.today.year());
        {
            // Another workstation rebuilds the month; meanwhile the server ends this session.
            const OtherWorkstation other(
                day.db, {QStringLiteral("select pg_advisory_xact_lock(hashtext('%1'))").arg(monthLock)}, 1500);
            std::thread cut([&day, pid] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("cutter"));
                const ConnectionParams p = day.db.params();
                admin.setHostName(p.host);
                admin.setPort(p.port);
                admin.setDatabaseName(p.database);
                admin.setUserName(p.user); // a session may end another of its own user
                admin.setPassword(p.password);
                if (admin.open()) QSqlQuery(admin).exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
                admin.close();
            });
            day.user.answers = {true};
            day.shown().first();
            Form1->Button3->click();
            cut.join();
            QSqlDatabase::removeDatabase(QStringLiteral("cutter"));
        }
        const auto said = day.said();
        QCOMPARE(said.last().kind, QStringLiteral("show"));
        QVERIFY(said.last().text.startsWith(kLost));
        QCOMPARE(day.count("select count(*) from accounts_dep.smena"), 2);
        QCOMPARE(Fixtures::hoursCell(day.db, 11, 1, day.today).toInt(), 8);

        day.user.answers = {true};
        Form1->Button8->click();
        day.shown().first();
        Form1->Button3->click();
        QCOMPARE(day.count("select count(*) from accounts_dep.smena"), 1);
        QCOMPARE(Fixtures::hoursCell(day.db, 11, 1, day.today).toInt(), 4);
        for (const auto& s : day.said()) QVERIFY(s.kind != QStringLiteral("standardError"));
    }

    // The server itself restarted (the test cluster stopped and started on its port).
    void serverRestarted() {
        Day day;
        QProcess pg;
        pg.start(QStringLiteral(TABEL_SOURCE_DIR "/scripts/pg"), {QStringLiteral("restart"), TestDatabase::stateDir()});
        QVERIFY(pg.waitForFinished(120000));
        QCOMPARE(pg.exitCode(), 0);
        day.db.reconnect();
        Form1->Button8->click();
        const auto first = day.said();
        QCOMPARE(first.size(), 1);
        QVERIFY(first[0].text.startsWith(kLost));
        Form1->Button8->click();
        QVERIFY(day.said().isEmpty());
        QCOMPARE(day.journalRows(), 2);
    }
};

QTEST_MAIN(TestConnectionLoss)
#include "tst_connection_loss.moc"
