// Login codes and roles, and the build gate that keeps old builds off the database.
#include "app/BuildGate.h"
#include "db/Unit6.h"
#include "support/FakeMessages.h"
#include "support/ProgramUnderTest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ui/DataGrid.h"

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the register's contents before the gate runs and what it must hold
    // afterwards. The rows show the comparison is by date first and then by time: a later register
    // date makes the client older, whatever the time.
    void gateOnTheRegister_data() {
        // An empty list inserts no row. Otherwise the list holds d and t, and a null QVariant is
        // written as SQL null.
        QTest::addColumn<QVariantList>("reg"); // empty: no row; else d, t
        QTest::addColumn<bool>("older");
        QTest::addColumn<int>("dAfter");
        QTest::addColumn<int>("tAfter");
        // Every expected value is derived from this stamp, which must match the one passed to
        // checkBuildRegister below.
        const BuildStamp me{20240610, 36000};
        QTest::newRow("empty register gets this build") << QVariantList{} << false << me.date << me.time;
        QTest::newRow("same build changes nothing") << QVariantList{me.date, me.time} << false << me.date << me.time;
        // Register (20240610, 36001) against client (20240610, 36000): the dates are equal and the
        // register's time is later, so the client is older and the register keeps 36001.
        QTest::newRow("register one second later: older") << QVariantList{me.date, me.time + 1} << true << me.date
                                                           << me.time + 1;
        QTest::newRow("register a day later but earlier time: older")
            << QVariantList{me.date + 1, 0} << true << me.date + 1 << 0;
        // Register date 20240609 is earlier, so its larger time 80000 does not matter: the client
        // is newer and overwrites both columns.
        QTest::newRow("register earlier date, later time: newer registers")
            << QVariantList{me.date - 1, 80000} << false << me.date << me.time;
        QTest::newRow("register null reads as 0") << QVariantList{QVariant(), QVariant()} << false << me.date
                                                  << me.time;
    }
    void gateOnTheRegister() {
        QFETCH(QVariantList, reg);
        TestDatabase db;
        // The data module is connected to the test database before the gate runs; the gate call
        // itself takes only the stamp.
        TDataModule6 dm;
        dm.connectTo(db.params());
        // Every inserted row carries the delimiter ",", which the result must report at the end.
        if (!reg.isEmpty())
            db.exec(QStringLiteral("insert into accounts_dep.ver(d, t, delim) values(%1, %2, ',')")
                        .arg(reg[0].isNull() ? "null" : reg[0].toString(),
                             reg[1].isNull() ? "null" : reg[1].toString()));
        const BuildGateResult r = checkBuildRegister(BuildStamp{20240610, 36000});
        QTEST(r.olderClient, "older");
        // Exactly one row remains in every case: an empty register gets one inserted, and an
        // existing row is updated rather than appended to.
        QCOMPARE(db.scalar("select count(*) from accounts_dep.ver").toInt(), 1);
        QTEST(db.scalar("select d from accounts_dep.ver").toInt(), "dAfter");
        QTEST(db.scalar("select t from accounts_dep.ver").toInt(), "tAfter");
        // When the gate inserts the row itself there is no delimiter, so the result carries an
        // empty string.
        QCOMPARE(r.delimiter, reg.isEmpty() ? QString() : QStringLiteral(","));
    }

    void olderBuildIsToldAndEnds() {
        TestDatabase db;
        // Date 29991231 is later than any real build, so whatever stamp the client has, it counts
        // as older.
        db.exec("insert into accounts_dep.ver(d, t, delim) values(29991231, 0, null)");
        FakeMessages user;
        // Constructing the program runs the gate during start-up, so the message is already
        // recorded before the next line runs.
        ProgramUnderTest program(db);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown[0].text,
                 QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        QCOMPARE(user.shown[0].caption, QStringLiteral("Ошибка"));
        QVERIFY(Termination::requested());
        // The 5-second timer ends the program even if nobody answers the message.
        QVERIFY(Form23->Timer1->isActive());
        QCOMPARE(Form23->Timer1->interval(), 5000);
        // An older client leaves the register as it found it.
        QCOMPARE(db.scalar("select d from accounts_dep.ver").toInt(), 29991231);
    }

    // With no register row, start-up inserts this build and shows no message.
    void firstRunRegistersAndShowsTheBuildInTheCaption() {
        TestDatabase db;
        FakeMessages user;
        ProgramUnderTest program(db);
        QVERIFY(user.shown.isEmpty());
        QVERIFY(!Termination::requested());
        const BuildStamp me = clientBuildStamp();
        QCOMPARE(db.scalar("select d from accounts_dep.ver").toInt(), me.date);
        QCOMPARE(db.scalar("select t from accounts_dep.ver").toInt(), me.time);
        QCOMPARE(Form23->windowTitle(), QStringLiteral("Авторизация (build: %1)").arg(me.text()));
        QCOMPARE(Form1->ClientBuildStamp, me);
        // A null delimiter leaves the normaliser on ".".
        QCOMPARE(DataModule6->normalizeDecimal("2,5"), QStringLiteral("2.5"));
    }

    // Timer1Timer is called directly instead of waiting the 30000 ms interval. The first tick sees
    // the register unchanged; after t grows by one second the register is newer, and the same
    // message and shutdown as at start-up follow.
    void journalTimerEndsAnOldBuildOnceANewerOneRan() {
        TestDatabase db;
        FakeMessages user;
        ProgramUnderTest program(db);
        QCOMPARE(Form1->Timer1->interval(), 30000);
        QVERIFY(Form1->Timer1->isActive());
        Form1->Timer1Timer();
        QVERIFY(!Termination::requested());
        db.exec("update accounts_dep.ver set t = t + 1");
        Form1->Timer1Timer();
        QCOMPARE(user.texts(),
                 QStringList{QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин.")});
        QVERIFY(Termination::requested());
        QVERIFY(Form23->Timer1->isActive());
    }

    // With the register table gone, start-up shows one standard error naming it and does not end
    // the program, so a valid code still opens the journal modally.
    void missingRegisterIsReportedAndLoginStaysUsable() {
        TestDatabase db;
        db.exec("drop table accounts_dep.ver");
        FakeMessages user;
        ProgramUnderTest program(db);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown[0].kind, QStringLiteral("standardError"));
        QVERIFY(user.shown[0].text.contains("ver"));
        QVERIFY(!Termination::requested());
        user.clear();
        program.login("53172640");
        QCOMPARE(user.modals.size(), 1);
    }

    void codes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // add, change, delete, refresh, shifts, day off, date, grid, references, timesheets
        QTest::addColumn<QList<bool>>("rights");
        const QList<bool> full{true, true, true, true, true, true, true, true, true, true};
        const QList<bool> planning{false, false, false, false, false, false, false, false, false, false};
        const QList<bool> master{true, false, false, true, true, true, true, true, false, false};
        const QList<bool> warehouse{false, false, false, true, true, true, true, true, false, false};
        QTest::newRow("full access") << "53172640" << true << full;
        QTest::newRow("second full-access code") << "7351" << true << full;
        QTest::newRow("planning office") << "plnfin" << true << planning;
        QTest::newRow("shop master") << "shopflr" << true << master;
        QTest::newRow("warehouse") << "whsto" << true << warehouse;
        QTest::newRow("surrounding blanks trimmed") << "  whsto \t" << true << warehouse;
        // Refused rows carry the full list only to fill the column; codes() returns before it
        // reads rights.
        QTest::newRow("inner blank kept: refused") << "whs to" << false << full;
        QTest::newRow("capital letters refused") << "PLNFIN" << false << full;
        QTest::newRow("empty refused") << "" << false << full;
        QTest::newRow("control character inside refused") << QStringLiteral("whs\x01to") << false << full;
        QTest::newRow("control characters around trimmed") << QStringLiteral("\x02shopflr\x1f") << true << master;
        // The edit's maxLength cuts the text, so the check in codes() compares against the typed
        // text cut to that length.
        QTest::newRow("ten thousand characters refused") << QString(10000, QLatin1Char('5')) << false << full;
        // A valid code with further text after it is refused, so codes are not matched by prefix.
        QTest::newRow("code followed by more refused") << "53172640'; drop table x; --" << false << full;
    }
    void codes() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QList<bool>, rights);
        TestDatabase db;
        FakeMessages user;
        ProgramUnderTest program(db);
        QDialog* shownModally = nullptr;
        // The journal is not actually run: the hook records which dialog was shown modally and
        // returns 0 at once.
        user.onModal = [&](QDialog* d) {
            shownModally = d;
            return 0;
        };
        program.login(typed);
        TForm1* j = Form1;
        if (!accepted) {
            QCOMPARE(user.shown.size(), 1);
            QCOMPARE(user.shown[0].text, QStringLiteral("Введены неверные данные."));
            QCOMPARE(user.shown[0].caption, QStringLiteral("Ошибка"));
            QCOMPARE(int(user.shown[0].icon), int(Messages::Icon::Error));
            QVERIFY(shownModally == nullptr);
            QVERIFY(Form23->isVisible());
            // A refused code stays in the edit as typed, up to maxLength, so the user can correct
            // it.
            QCOMPARE(Form23->Edit1->text(), typed.left(Form23->Edit1->maxLength()));
            QVERIFY(!j->N11->isEnabled());
            // Even on refusal, the shift dataset's "ok" parameter is already "ta".
            QCOMPARE(DataModule6->Smena1.param("ok").toString(), QStringLiteral("ta"));
            return;
        }
        QVERIFY(user.shown.isEmpty());
        QCOMPARE(shownModally, static_cast<QDialog*>(j));
        // trimmed() strips the blanks and the tab. It does not strip the control characters 0x02
        // and 0x1f, so those are removed explicitly to get "shopflr".
        QCOMPARE(j->StoredLogin, typed.trimmed().remove(QChar(0x02)).remove(QChar(0x1f)));
        QCOMPARE(j->ShiftSelector, 1);
        const QList<bool> actual{j->Button1->isEnabled(), j->Button2->isEnabled(),  j->Button3->isEnabled(),
                                 j->Button8->isEnabled(), j->RadioButton1->isEnabled(), j->CBox1->isEnabled(),
                                 j->DateT->isEnabled(),   j->DBGrid2->isEnabled(), j->N2->isEnabled(),
                                 j->N11->isEnabled()};
        QCOMPARE(actual, rights);
        // The other three shift radio buttons follow the shifts right, which is index 4 in the
        // list.
        for (QRadioButton* b : {j->RadioButton2, j->RadioButton3, j->RadioButton4})
            QCOMPARE(b->isEnabled(), rights[4]);
        // Commands every role keeps.
        for (QPushButton* b : {j->Button4, j->Button5, j->Button6, j->Button7})
            QVERIFY(b->isEnabled());
        QVERIFY(j->N7->isEnabled());
        QVERIFY(j->N5->isEnabled());
        // The journal hides "ta" in all four shifts after login.
        for (int shift = 1; shift <= 4; ++shift)
            QCOMPARE(DataModule6->smenaDataset(shift).param("ok").toString(), QStringLiteral("ta"));
        // When the journal closes the login window closes: the program ends.
        QCOMPARE(Form23->result(), int(QDialog::Accepted));
        QVERIFY(!Form23->isVisible());
    }

    void retryAfterARefusedCode() {
        TestDatabase db;
        FakeMessages user;
        ProgramUnderTest program(db);
        program.login("nope");
        QCOMPARE(user.modals.size(), 0);
        // A refused code leaves the login window usable: the second attempt opens the journal and
        // stores the new code.
        program.login("shopflr");
        QCOMPARE(user.modals.size(), 1);
        QCOMPARE(Form1->StoredLogin, QStringLiteral("shopflr"));
    }

    void cancelClosesTheLoginWindow() {
        TestDatabase db;
        FakeMessages user;
        ProgramUnderTest program(db);
        // Button2 rejects the dialog without showing the journal.
        Form23->Button2->click();
        QCOMPARE(Form23->result(), int(QDialog::Rejected));
        QVERIFY(!Form23->isVisible());
        QVERIFY(user.modals.isEmpty());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
