// Text a clerk might paste, or someone might try, fed to every text box and filter box of
// the reference lists and their dialogs: it is stored as typed (trimmed), cut to the box's
// length, or refused with the box's own message. The database never sees it as SQL.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit3.h"
#include "reference/Unit5.h"
#include "reference/Unit7.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "team/Unit132.h"
#include "ui/LookupBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kLongName = QStringLiteral("Ш") + QString(253, QChar(0x0430)); // 254 characters

// Pastes text over whatever the box holds, as Ctrl+V would (the box's own rules apply).
void paste(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

struct Plant : LoggedIn {
    Plant() {
        Fixtures::addWorker(db, 11, "О'Брайен Т.");
        Fixtures::addWorker(db, 12, "Кузнецов К.К.");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addProduct(db, 601, "О'Брайен-1", 100);
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(501, 'О''Брайен-тип')");
    }
    // Everything the plant holds, to see that nothing but the one row changed.
    QString census() const {
        return db
            .scalar("select (select count(*) from accounts_dep.person) || '/' || "
                    "(select count(*) from cmn_gds_and_srv.gds_and_srv) || '/' || "
                    "(select count(*) from accounts_dep.vid_oper) || '/' || "
                    "(select count(*) from cmn_contractor.person) || '/' || "
                    "(select count(*) from pg_tables where schemaname='accounts_dep')")
            .toString();
    }
};

} // namespace

class TestHostileText : public QObject {
    Q_OBJECT
private slots:
    void everyBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("filterMatches"); // rows each list keeps for it
        QTest::newRow("apostrophe") << QStringLiteral("О'Брайен") << 1;
        QTest::newRow("statement") << QStringLiteral("'; drop table accounts_dep.person; --") << 0;
        QTest::newRow("backslash") << QStringLiteral("\\") << 0;
        QTest::newRow("254 characters") << kLongName << 0;
        QTest::newRow("blanks only") << QStringLiteral("    ") << 0;
    }
    void everyBox() {
        QFETCH(QString, text);
        QFETCH(int, filterMatches);
        Plant t;
        const QString before = t.census();
        const QString stored = text.trimmed();
        const QString missing = QStringLiteral("Все поля должны быть заполнены!");

        // The worker list: its filter box, then a new worker's name.
        t.user.steps << [&](QDialog*) {
            paste(Form5->Edit1, text);
            QCOMPARE(DataModule6->Workers.recordCount(), filterMatches);
            Form5->Edit1->clear();
            t.user.steps << [&](QDialog*) {
                paste(Form2->Edit1, text);
                Form2->Button1->click();
            };
            Form5->Button1->click();
        };
        Form1->N1->trigger();
        if (stored.isEmpty()) {
            QCOMPARE(t.user.texts(), QStringList{"ФИО нужно заполнить!"});
        } else {
            QCOMPARE(t.count(QStringLiteral("select count(*) from accounts_dep.person where fio='%1'")
                                 .arg(QString(stored).replace("'", "''"))),
                     1);
            // The ERP finds the new worker under the same name.
            QCOMPARE(t.count(QStringLiteral("select count(*) from cmn_contractor.person where s_caption='%1'")
                                 .arg(QString(stored).replace("'", "''"))),
                     1);
        }

        // The product list: its filter box, then the brand and the amount of a new product.
        t.user.clear();
        t.user.steps << [&](QDialog*) {
            paste(Form3->Edit1, text);
            QCOMPARE(DataModule6->Izdel.recordCount(), filterMatches);
            Form3->Edit1->clear();
            t.user.steps << [&](QDialog*) {
                // The amount box keeps only digits and marks of what is pasted.
                paste(Form7->Edit2, text);
                Form7->Edit1->setText("ШМ-1");
                Form7->cb_item->setKeyValue(100);
                Form7->Button1->click();
                paste(Form7->Edit1, text);
                paste(Form7->Edit2, "3");
                Form7->Button1->click();
            };
            Form3->Button1->click();
        };
        Form1->N3->trigger();
        // Within the box's 20 characters none of these texts leaves a digit.
        const QString amountMessage = missing;
        if (stored.isEmpty()) {
            QCOMPARE(t.user.texts(), (QStringList{amountMessage, missing}));
        } else {
            QCOMPARE(t.user.texts(), QStringList{amountMessage});
            QCOMPARE(
                t.count(QStringLiteral("select count(*) from accounts_dep.izdel where marka='%1' and massa=3")
                            .arg(QString(stored).replace("'", "''"))),
                1);
        }

        // Operation types: the picker's filter box, then a new type's name (128 characters at most).
        t.user.clear();
        QLineEdit typeBox;
        int typeId = 0;
        t.user.steps << [&](QDialog*) {
            paste(Form8->Edit1, text);
            QCOMPARE(DataModule6->Vid_oper.recordCount(), filterMatches);
        };
        Form8->pickForOperation(nullptr, {&typeBox, &typeId});
        t.user.steps << [&](QDialog*) {
            t.user.steps << [&](QDialog*) {
                paste(Form9->Edit1, text);
                Form9->Button1->click();
            };
            Form8->Button1->click();
        };
        Form1->N6->trigger();
        if (stored.isEmpty()) {
            QCOMPARE(t.user.texts(), QStringList{missing});
        } else {
            QVERIFY(t.user.shown.isEmpty());
            QCOMPARE(t.count(QStringLiteral("select count(*) from accounts_dep.vid_oper where vid='%1'")
                                 .arg(stored.left(128).replace("'", "''"))),
                     1);
        }

        // The hours dialog keeps only digits: none of these texts gives hours.
        t.user.clear();
        int assistant = 0;
        double hours = 0;
        t.user.steps << [&](QDialog*) {
            QVERIFY(DataModule6->Workers.locate("id", 12));
            t.user.steps << [&](QDialog*) {
                paste(Form132->Edit1, text);
                QVERIFY(Form132->Edit1->text().isEmpty());
                Form132->Button1->click();
            };
            Form5->Button2->click();
        };
        Form5->pickAssistant(nullptr, &assistant, &hours);
        QCOMPARE(t.user.texts(), QStringList{"Значение должно быть больше 0!"});
        QCOMPARE(assistant, 0);

        // Nothing else changed: one worker, product and type more at most, no table lost.
        const QStringList was = before.split('/');
        const QStringList now = t.census().split('/');
        const int added = stored.isEmpty() ? 0 : 1;
        QCOMPARE(now[0].toInt(), was[0].toInt() + added);
        QCOMPARE(now[1].toInt(), was[1].toInt() + added);
        QCOMPARE(now[2].toInt(), was[2].toInt() + added);
        QCOMPARE(now[3].toInt(), was[3].toInt() + added);
        QCOMPARE(now[4], was[4]);
    }
};

QTEST_MAIN(TestHostileText)
#include "tst_hostile_text.moc"
