// A crew assistant's or painting operator's day as the shop master enters it: "Бригада" or
// "Покраска" in the journal, the worker, his shares of the day's operations with his hours,
// then "Сохранить" (one shift record and its hours-grid cell) or "Выход" (nothing).
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit5.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "team/Distribution.h"
#include "team/Unit132.h"
#include "team/Unit134.h"
#include "team/Unit33.h"
#include "ui/DataGrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// The journal's date: the journal comes back to today whenever a window it opened closes.
const QDate kDay = QDate::currentDate();

// The crew's day: stamping КР-1 (op 701) by two workers, 4 h for 100.00 and 4 h for 60.00;
// painting КР-2 (op 702, type 2) the same way; powder painting КР-2 (op 703, type 3) 2 h for
// 30.00; КР-3 (op 704) entered without hours; an assistant's, a painting operator's and a
// crew assistant's record of the day; and work of another shift and of another day.
// Петров (21) and Орлов (22) are the share-paid workers.
struct Day : LoggedIn {
    explicit Day(int shift = 1) {
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        Fixtures::addWorker(db, 12, "Смирнов С.С.");
        Fixtures::addWorker(db, 21, "Петров П.П.");
        Fixtures::addWorker(db, 22, "Орлов О.О.");
        Fixtures::addProductOperation(db, 601, "КР-1", 701, 501, "Штамповка");
        Fixtures::addProductOperation(db, 602, "КР-2", 702, 2, "Покраска");
        Fixtures::addOperation(db, 703, 602, 3);
        Fixtures::addProductOperation(db, 603, "КР-3", 704, 501, "Штамповка");
        auto record = [&](int worker, int product, int op, int hours, int pieces, int s) {
            Fixtures::ShiftRecord r{worker, product, op, kDay, s, hours, pieces};
            r.price = 10;
            Fixtures::addShiftRecord(db, r);
        };
        for (int op : {701, 702}) {
            record(11, op == 701 ? 601 : 602, op, 4, 10, shift);
            record(12, op == 701 ? 601 : 602, op, 4, 6, shift);
        }
        record(12, 602, 703, 2, 3, shift);
        record(11, 603, 704, 0, 5, shift);
        for (int code : {7779, 7780, 7781}) {
            Fixtures::ShiftRecord carrier{22, code, code, kDay, shift, 5, 1};
            carrier.price = 50;
            carrier.color = code;
            Fixtures::addShiftRecord(db, carrier);
        }
        record(11, 601, 701, 8, 10, shift == 1 ? 2 : 1);
        Fixtures::addShiftRecord(db, {11, 601, 701, kDay.addDays(-1), shift, 8});
        QRadioButton* shifts[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3,
                                  Form1->RadioButton4};
        shifts[shift - 1]->click();
    }

    // Opens the window from the journal ("Бригада" or "Покраска"); `inside` is what the user
    // does while it is up. Returns once the window has closed.
    void open(DistributionMode mode, std::function<void()> inside) {
        user.steps << [inside](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(Form33));
            inside();
        };
        (mode == DistributionMode::CrewAssistant ? Form1->Button7 : Form1->Button6)->click();
    }
    // "..." and the worker chosen in the list.
    void chooseWorker(int id) {
        user.steps << [id](QDialog*) {
            QVERIFY(DataModule6->Workers.locate("id", id));
            Form5->Button2->click();
        };
        Form33->Button3->click();
    }
    // "Добавить", the day's operation `operationId` chosen and `hours` typed.
    void addShare(int operationId, const QString& hours) {
        user.steps << [this, operationId, hours](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(Form134));
            QVERIFY(Form134->painting.locate("o_id", operationId));
            user.steps << [hours](QDialog*) {
                Form132->Edit1->setText(hours);
                Form132->Button1->click();
            };
            Form134->Button1->click();
            QVERIFY(!Form134->isVisible());
        };
        Form33->Button5->click();
    }

    // The last thing the program said (nothing yet: an empty one).
    FakeMessages::Shown said() const {
        return user.shown.isEmpty() ? FakeMessages::Shown{} : user.shown.last();
    }
    int shares(int worker) const {
        return count(
            QStringLiteral("select count(*) from accounts_dep.painting_temp where id_p=%1").arg(worker));
    }
    int recordsOf(int worker) const {
        return count(QStringLiteral("select count(*) from accounts_dep.smena where w_id=%1").arg(worker));
    }
    QVariant recordField(int worker, const QString& field) const {
        return db.scalar(
            QStringLiteral("select %1 from accounts_dep.smena where w_id=%2").arg(field).arg(worker));
    }
};

// Another workstation of the plant on its own connection, holding a worker's distribution.
struct OtherWorkstation {
    QString name = QStringLiteral("other-workstation");
    explicit OtherWorkstation(const TestDatabase& db) {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const ConnectionParams p = db.params();
        c.setHostName(p.host);
        c.setPort(p.port);
        c.setDatabaseName(p.database);
        c.setUserName(p.user);
        c.setPassword(p.password);
        if (!c.open()) qFatal("second workstation cannot connect: %s", qPrintable(c.lastError().text()));
    }
    ~OtherWorkstation() {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    bool run(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (!q.exec(sql)) qFatal("second workstation: %s", qPrintable(q.lastError().text()));
        return q.next() && q.value(0).toBool();
    }
    bool tryHold(int worker) const {
        return run(
            QStringLiteral("select pg_try_advisory_lock(hashtext('painting_temp:' || %1))").arg(worker));
    }
    void release(int worker) const {
        run(QStringLiteral("select pg_advisory_unlock(hashtext('painting_temp:' || %1))").arg(worker));
    }
};

} // namespace

class TestDistribution : public QObject {
    Q_OBJECT
private slots:
    // Pay per hour: the crew's money times the share over the crew's hours, to the kopeck,
    // a half kopeck to the even one.
    void rateIsTheShareOfTheCrewsHour_data() {
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("factor");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<double>("rate");
        QTest::newRow("crew assistant") << 160.0 << 0.7 << qint64(8) << 14.0;
        QTest::newRow("painting operator") << 160.0 << 1.2 << qint64(8) << 24.0;
        QTest::newRow("a third of a kopeck down") << 100.0 << 0.7 << qint64(3) << 23.33;
        // 0.05 × 0.7 is 0.035 exactly; worked out in binary it is just under and went down.
        QTest::newRow("half kopeck to even 4") << 0.05 << 0.7 << qint64(1) << 0.04;
        QTest::newRow("half kopeck to even 0") << 0.15 << 0.7 << qint64(1) << 0.10;
        QTest::newRow("half kopeck up to even 8") << 0.25 << 0.7 << qint64(1) << 0.18;
        QTest::newRow("painting half kopeck") << 0.35 << 1.2 << qint64(8) << 0.05;
    }
    void rateIsTheShareOfTheCrewsHour() {
        QFETCH(double, money);
        QFETCH(double, factor);
        QFETCH(qint64, hours);
        QTEST(shareRatePerHour(money, factor, hours), "rate");
    }

    // What each mode offers: the day's operations of the journal's shift with hours, one line
    // per product, operation and colour; painting operators painting only; nobody the records
    // of share-paid workers.
    void pickerOffersTheDaysOperations_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("offered"); // brand / operation type / money / hours
        QTest::newRow("Бригада") << int(DistributionMode::CrewAssistant) << "Подсобный рабочий"
                                 << QStringList{"КР-1/Штамповка/160.00/8", "КР-2/Покраска/160.00/8",
                                                "КР-2/Порошковая покраска/30.00/2"};
        QTest::newRow("Покраска") << int(DistributionMode::PaintingOperator) << "Оператор покраски"
                                  << QStringList{"КР-2/Покраска/160.00/8",
                                                 "КР-2/Порошковая покраска/30.00/2"};
    }
    void pickerOffersTheDaysOperations() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QStringList, offered);
        Day t;
        QStringList shown;
        t.open(DistributionMode(mode), [&] {
            QCOMPARE(Form33->windowTitle(), caption);
            QVERIFY(!Form33->Button5->isEnabled());
            QVERIFY(!Form33->Button7->isEnabled());
            t.chooseWorker(21);
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form134->windowTitle(), QStringLiteral("Выбор операции (134)"));
                DatasetModel* m = Form134->DBGrid2->source();
                for (int row = 0; row < m->rowCount(); ++row) {
                    QStringList cells;
                    for (int col : {0, 1, 3, 4})
                        cells << m->data(m->index(row, col), Qt::DisplayRole).toString();
                    shown << cells.join('/');
                }
            };
            Form33->Button5->click();
        });
        QCOMPARE(shown, offered);
        QCOMPARE(t.shares(21), 0); // "Выход" in the picker adds nothing
    }

    // The share is added with the rate of the mode and saved as one record coded for the
    // mode, with its hours-grid cell, and the shares are gone.
    void dayIsSavedAsOneRecord_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("money");
        QTest::addColumn<int>("code");
        QTest::newRow("crew assistant") << int(DistributionMode::CrewAssistant) << 701 << 1 << "14.00"
                                        << "42.00" << 7781;
        QTest::newRow("painting operator") << int(DistributionMode::PaintingOperator) << 702 << 1 << "24.00"
                                           << "72.00" << 7780;
        QTest::newRow("crew assistant in overtime")
            << int(DistributionMode::CrewAssistant) << 701 << 4 << "14.00"
            << "42.00" << 7781;
    }
    void dayIsSavedAsOneRecord() {
        QFETCH(int, mode);
        QFETCH(int, operation);
        QFETCH(int, shift);
        QFETCH(QString, rate);
        QFETCH(QString, money);
        QFETCH(int, code);
        Day t(shift);
        t.open(DistributionMode(mode), [&] {
            t.chooseWorker(21);
            QCOMPARE(Form33->Edit1->text(), QStringLiteral("Петров П.П."));
            QVERIFY(Form33->Button5->isEnabled());
            t.addShare(operation, "3");
            QCOMPARE(t.db.scalar("select f_count::text || '/' || f_time::text || '/' || id_i || '/' || id_o "
                                 "from accounts_dep.painting_temp where id_p=21")
                         .toString(),
                     QStringLiteral("%1/3/%2/%3").arg(rate).arg(operation == 701 ? 601 : 602).arg(operation));
            QCOMPARE(Form33->painting_temp.recordCount(), 1);
            QCOMPARE(Form33->DBEdit1->text(), money);
            QCOMPARE(Form33->DBEdit2->text(), QStringLiteral("3"));
            QVERIFY(Form33->DBEdit1->isReadOnly());
            QVERIFY(Form33->DBEdit2->isReadOnly());
            // Another operation can be added straight away, without choosing the worker again.
            QVERIFY(Form33->Button5->isEnabled());
            QVERIFY(Form33->Button7->isEnabled());
            Form33->Button1->click();
            QVERIFY(!Form33->isVisible());
        });
        QCOMPARE(t.recordsOf(21), 1);
        QCOMPARE(t.db.scalar("select concat_ws('/', i_id, o_id, color, cena, kol_vo, brak, time, ok, smena, "
                             "data = current_date, vvod = current_date::timestamp) from accounts_dep.smena "
                             "where w_id=21")
                     .toString(),
                 QStringLiteral("%1/%1/%1/%2/1/0/3/no/%3/t/t").arg(code).arg(money.toDouble()).arg(shift));
        QCOMPARE(Fixtures::hoursCell(t.db, 21, shift, kDay).toInt(), 3);
        QCOMPARE(t.count("select count(*) from accounts_dep.painting_temp"), 0);
        // The journal shows the new record.
        QVERIFY(Form1->CurrentSmena->locate("w_id", 21));
        QCOMPARE(Form1->CurrentSmena->value("o_id").toInt(), code);
    }

    // Two shares, one removed: the list, the totals and the saved record keep the other.
    void removedShareIsNotPaid() {
        Day t;
        t.open(DistributionMode::CrewAssistant, [&] {
            t.chooseWorker(21);
            t.addShare(701, "3"); // 14.00 × 3
            t.addShare(703, "2"); // 30 × 0.7 / 2 = 10.50, × 2
            QCOMPARE(Form33->DBEdit1->text(), QStringLiteral("63.00"));
            QCOMPARE(Form33->DBEdit2->text(), QStringLiteral("5"));
            QVERIFY(Form33->painting_temp.locate("id_o", 701));
            t.user.answers = {false};
            Form33->Button7->click();
            QCOMPARE(t.said().text, QStringLiteral("Удалить позицию из списка?"));
            QCOMPARE(t.said().caption, QStringLiteral("Удаление"));
            QCOMPARE(t.shares(21), 2);
            t.user.answers = {true};
            Form33->Button7->click();
            QCOMPARE(t.shares(21), 1);
            QCOMPARE(Form33->painting_temp.recordCount(), 1);
            QCOMPARE(Form33->painting_temp.value("id_o").toInt(), 703);
            QCOMPARE(Form33->DBEdit1->text(), QStringLiteral("21.00"));
            QCOMPARE(Form33->DBEdit2->text(), QStringLiteral("2"));
            // What a box shows is not what is saved: the rows are.
            Form33->DBEdit1->setText("999.00");
            Form33->Button1->click();
        });
        QCOMPARE(t.recordField(21, "cena").toDouble(), 21.0);
        QCOMPARE(t.recordField(21, "time").toInt(), 2);
    }

    // The hours dialog cancelled or refused: nothing is added and the picker stays up.
    void hoursNotGivenAddNothing() {
        Day t;
        t.open(DistributionMode::CrewAssistant, [&] {
            t.chooseWorker(21);
            t.user.steps << [&](QDialog*) {
                QVERIFY(Form134->painting.locate("o_id", 701));
                t.user.steps << [](QDialog*) {
                    QCOMPARE(Form132->Label1->text(), QStringLiteral("Петров П.П."));
                    Form132->Button2->click();
                };
                Form134->Button1->click();
                QVERIFY(Form134->isVisible());
                t.user.steps << [](QDialog*) {
                    Form132->Edit1->setText("0");
                    Form132->Button1->click();
                };
                Form134->Button1->click();
                QVERIFY(Form134->isVisible());
            };
            Form33->Button5->click();
            QCOMPARE(t.shares(21), 0);
        });
        QCOMPARE(t.said().text, QStringLiteral("Значение должно быть больше 0!"));
        QCOMPARE(t.recordsOf(21), 0);
    }

    // Every way out but a save with shares writes no record and leaves no shares behind.
    void leavingWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("withShares");
        QTest::newRow("Выход") << "Выход" << true;
        QTest::newRow("Esc") << "Esc" << true;
        QTest::newRow("window frame") << "frame" << true;
        QTest::newRow("Сохранить with nothing added") << "Сохранить" << false;
    }
    void leavingWritesNothing() {
        QFETCH(QString, how);
        QFETCH(bool, withShares);
        Day t;
        t.open(DistributionMode::PaintingOperator, [&] {
            t.chooseWorker(21);
            if (withShares) t.addShare(702, "3");
            if (how == "Выход")
                Form33->Button2->click();
            else if (how == "Esc")
                QTest::keyClick(Form33, Qt::Key_Escape);
            else if (how == "frame")
                Form33->close();
            else
                Form33->Button1->click();
            QVERIFY(!Form33->isVisible());
        });
        QCOMPARE(t.recordsOf(21), 0);
        QCOMPARE(t.count("select count(*) from accounts_dep.painting_temp"), 0);
        QVERIFY(Fixtures::hoursCell(t.db, 21, 1, kDay).isNull());
        // The worker is free for other workstations again.
        OtherWorkstation other(t.db);
        QVERIFY(other.tryHold(21));
    }

    // A save that fails half-way writes no record and no cell; the shares stay for another try.
    void failedSaveKeepsTheShares() {
        Day t;
        t.open(DistributionMode::CrewAssistant, [&] {
            t.chooseWorker(21);
            t.addShare(701, "3");
            t.db.exec("alter table accounts_dep.h_tabel rename to h_tabel_away");
            Form33->Button1->click();
            QVERIFY(Form33->isVisible());
            QCOMPARE(t.said().kind, QStringLiteral("standardError"));
            QVERIFY(t.said().text.contains("h_tabel"));
            QCOMPARE(t.recordsOf(21), 0);
            QCOMPARE(t.shares(21), 1);
            QCOMPARE(Form33->painting_temp.recordCount(), 1);
            t.db.exec("alter table accounts_dep.h_tabel_away rename to h_tabel");
            Form33->Button1->click();
            QVERIFY(!Form33->isVisible());
        });
        QCOMPARE(t.recordsOf(21), 1);
        QCOMPARE(Fixtures::hoursCell(t.db, 21, 1, kDay).toInt(), 3);
        QCOMPARE(t.shares(21), 0);
    }

    // The database refusing a share: the office is told, the list is read again, the picker
    // closes.
    void refusedShareIsReported() {
        Day t;
        t.db.exec("alter table accounts_dep.painting_temp add constraint refused check (f_time > 100)");
        t.open(DistributionMode::CrewAssistant, [&] {
            t.chooseWorker(21);
            t.addShare(701, "3");
            QCOMPARE(t.said().text, QStringLiteral("Невозможно сохранить данные в БД!"));
            QCOMPARE(t.said().caption, QStringLiteral("Ошибка"));
            QCOMPARE(int(t.said().icon), int(Messages::Icon::Error));
            QVERIFY(Form33->painting_temp.isOpen());
            QCOMPARE(Form33->painting_temp.recordCount(), 0);
        });
        QCOMPARE(t.shares(21), 0);
    }

    // A worker's distribution open at another workstation: he cannot be taken here, and
    // nothing of his is touched.
    void workerOpenElsewhereIsRefused() {
        Day t;
        OtherWorkstation other(t.db);
        QVERIFY(other.tryHold(21));
        t.db.exec("insert into accounts_dep.painting_temp(id_i, id_p, id_o, f_count, f_time) "
                  "values(601, 21, 701, 14, 3)");
        t.open(DistributionMode::CrewAssistant, [&] {
            t.chooseWorker(21);
            QCOMPARE(t.said().caption, QStringLiteral("Ошибка"));
            QVERIFY(t.said().text.contains("Петров П.П."));
            QVERIFY(t.said().text.contains("другом рабочем месте"));
            QCOMPARE(Form33->WorkerId, 0);
            QVERIFY(Form33->Edit1->text().isEmpty());
            QVERIFY(!Form33->Button5->isEnabled());
            QVERIFY(!Form33->painting_temp.isOpen());
            // Another worker is free; refused again, the window keeps him.
            t.chooseWorker(22);
            QCOMPARE(Form33->WorkerId, 22);
            t.addShare(701, "2");
            t.chooseWorker(21);
            QCOMPARE(Form33->WorkerId, 22);
            QCOMPARE(Form33->Edit1->text(), QStringLiteral("Орлов О.О."));
            QCOMPARE(Form33->painting_temp.recordCount(), 1);
            QVERIFY(Form33->Button5->isEnabled());
        });
        QCOMPARE(t.shares(21), 1);
        QCOMPARE(t.shares(22), 0);
        QVERIFY(other.tryHold(22));
    }

    // Shares are keyed by worker only. Choosing a worker clears what an earlier opening left
    // of his before his list is read; the same worker again, or the list cancelled, keeps
    // this opening's shares; another worker lets the first one go.
    void sharesBelongToTheChosenWorker() {
        Day t;
        OtherWorkstation other(t.db);
        t.db.exec("insert into accounts_dep.painting_temp(id_i, id_p, id_o, f_count, f_time) "
                  "values(601, 21, 701, 99, 9)");
        t.open(DistributionMode::CrewAssistant, [&] {
            t.chooseWorker(21);
            QCOMPARE(Form33->painting_temp.recordCount(), 0);
            QVERIFY(Form33->DBEdit1->text().isEmpty());
            QCOMPARE(t.shares(21), 0);
            t.addShare(701, "3");
            QVERIFY(!other.tryHold(21));
            t.chooseWorker(21);
            t.user.steps << [](QDialog*) { Form5->Button4->click(); };
            Form33->Button3->click();
            QCOMPARE(t.shares(21), 1);
            QCOMPARE(Form33->painting_temp.recordCount(), 1);
            QCOMPARE(Form33->DBEdit1->text(), QStringLiteral("42.00"));
            t.chooseWorker(22);
            QCOMPARE(t.shares(21), 0);
            QVERIFY(other.tryHold(21));
            other.release(21);
            QVERIFY(!other.tryHold(22));
        });
        QVERIFY(other.tryHold(22));
    }
};

QTEST_MAIN(TestDistribution)
#include "tst_distribution.moc"
