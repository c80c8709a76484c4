// Operation types as the office keeps them from the menu, and as the type picker of the
// operation dialog.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "support/Fixtures.h"
#include "support/ListChecks.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The installation's types plus "Сварка" and "Штамповка" (the latter used by an operation).
struct Types : LoggedIn {
    // Штамповка (502) is given operation 701 on product 601, so it cannot be deleted, while Сварка
    // (501) stays unused. The counts below expect nine types in all.
    Types() {
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(501, 'Сварка'), (502, 'Штамповка')");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addOperation(db, 701, 601, 502);
    }
    // The dataset shared by the menu list and the operation-type picker.
    Dataset& rows() const { return DataModule6->Vid_oper; }
    void fromMenu(std::function<void(QDialog*)> step) {
        user.steps << step;
        Form1->N6->trigger();
    }
    // Counts the table itself, not the list, so filters do not affect it.
    int types() const { return count("select count(*) from accounts_dep.vid_oper"); }
    // Adds or renames through the dialog; returns what the user was told.
    QStringList save(const QString& name, int renameId = 0) {
        fromMenu([&](QDialog*) {
            if (renameId) QVERIFY(rows().locate("id", renameId));
            user.steps << [&](QDialog*) {
                Form9->Edit1->setText(name);
                Form9->Button1->click();
            };
            (renameId ? Form8->Button2 : Form8->Button1)->click();
        });
        return user.texts();
    }
};

} // namespace

class TestOperationTypes : public QObject {
    Q_OBJECT
private slots:
    // Before each opening the list is left with "Добавить" and "Удалить" hidden and a
    // filter on "шт" (one row); the filter box is hidden as designed.
    void launcherSettings_data() {
        QTest::addColumn<LauncherRow>("row");
        QTest::newRow("menu Операции")
            << LauncherRow{0, "Изменить", false, true, false, "шт", 9, false, false};
        QTest::newRow("operation dialog")
            << LauncherRow{1, "Выбрать", true, false, true, "", 9, false, false};
    }
    void launcherSettings() {
        QFETCH(LauncherRow, row);
        Types t;
        // The filter box starts hidden, before either launcher has run.
        QVERIFY(!Form8->Edit1->isVisibleTo(Form8));
        // The state is disturbed before opening, to see what each launcher sets back.
        Form8->Button1->setVisible(false);
        Form8->Button3->setVisible(false);
        Form8->Edit1->setText("шт");
        QLineEdit box;
        int typeId = 0;
        checkLauncher(t, Form8, row, [&] {
            if (row.tag == 0)
                Form1->N6->trigger();
            else
                Form8->pickForOperation(nullptr, {&box, &typeId});
        });
    }

    void addAndRename() {
        Types t;
        // Blanks around the name are trimmed: "  Гибка " is stored as "Гибка", with nothing said.
        QVERIFY(t.save("  Гибка ").isEmpty());
        QCOMPARE(t.count("select count(*) from accounts_dep.vid_oper where vid='Гибка'"), 1);
        QCOMPARE(Form9->windowTitle(), QStringLiteral("Заведение нового вида операций"));
        t.user.clear();
        QVERIFY(t.save("Сварка шва", 501).isEmpty());
        QCOMPARE(Form9->windowTitle(), QStringLiteral("Изменение данных вида операции"));
        // vid is fixed width, so it is trimmed before comparing.
        QCOMPARE(t.db.scalar("select trim(vid) from accounts_dep.vid_oper where id=501").toString(),
                 QStringLiteral("Сварка шва"));
        // A rename to its own name in another letter case is no duplicate.
        t.user.clear();
        // The duplicate check ignores the type's own row. The count is 10: the nine from the
        // fixture plus Гибка.
        QVERIFY(t.save("СВАРКА ШВА", 501).isEmpty());
        QCOMPARE(t.types(), 10);
    }

    void refusedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("renameId");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "   " << 0 << "Все поля должны быть заполнены!";
        // The check ignores letter case: "сВАРКА" clashes with Сварка.
        QTest::newRow("existing name, other case") << "сВАРКА" << 0 << "Такая операция уже заведена!";
        QTest::newRow("rename onto another type") << "ШТАМПОВКА" << 501 << "Такая операция уже заведена!";
        // The reserved types take part in the duplicate check as well.
        QTest::newRow("reserved type's name") << "хоз. работы" << 0 << "Такая операция уже заведена!";
    }
    void refusedNames() {
        QFETCH(QString, name);
        QFETCH(int, renameId);
        QFETCH(QString, message);
        Types t;
        QCOMPARE(t.save(name, renameId), QStringList{message});
        QCOMPARE(t.user.shown[0].caption, QStringLiteral("Ошибка"));
        // A refused name writes nothing: still nine types, and 501 keeps its name.
        QCOMPARE(t.types(), 9);
        QCOMPARE(t.db.scalar("select trim(vid) from accounts_dep.vid_oper where id=501").toString(),
                 QStringLiteral("Сварка"));
    }

    // The reserved types are never renamed, chosen or deleted; the commands say nothing.
    void reservedTypesAreLeftAlone_data() {
        QTest::addColumn<int>("id");
        // Five reserved ids, 7777 to 7781 inclusive, each run as its own row.
        for (int id = 7777; id <= 7781; ++id)
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }
    void reservedTypesAreLeftAlone() {
        QFETCH(int, id);
        Types t;
        QLineEdit box;
        int typeId = 0;
        tryEveryCommandOn(
            t, Form8, id, [] { Form1->N6->trigger(); },
            [&] {
                Form8->pickForOperation(nullptr, {&box, &typeId});
            });
        // Nothing was handed back and no message shown. Only the two list windows opened modally,
        // so no edit dialog or question appeared.
        QCOMPARE(typeId, 0);
        QVERIFY(t.user.shown.isEmpty());
        QCOMPARE(t.user.modals.size(), 2);
        QCOMPARE(t.types(), 9);
    }

    void pickerHandsBackTheType() {
        Types t;
        QLineEdit box;
        int typeId = 0;
        t.user.steps << [&](QDialog*) {
            typeText(Form8->Edit1, "ю");
            QCOMPARE(t.rows().recordCount(), 0);
            // With no rows, choosing and double-clicking do nothing and the picker stays open.
            Form8->Button2->click(); // nothing to choose
            doubleClickRow(Form8->DBGrid1, 0);
            QVERIFY(Form8->isVisible());
            Form8->Edit1->clear();
            typeText(Form8->Edit1, "св");
            // Enter in the filter box chooses the row the filter leaves current.
            QTest::keyClick(Form8->Edit1, Qt::Key_Enter);
        };
        QCOMPARE(Form8->pickForOperation(nullptr, {&box, &typeId}), int(QDialog::Accepted));
        QCOMPARE(box.text(), QStringLiteral("Сварка")); // the fixed-width name without its padding
        QCOMPARE(typeId, 501);
    }

    void deletes() {
        Types t;
        t.fromMenu([&](QDialog*) {
            // No: nothing changes.
            QVERIFY(t.rows().locate("id", 501));
            // The clerk answers No, so nothing changes.
            t.user.answers = {false};
            Form8->Button3->click();
            QCOMPARE(t.types(), 9);
            // A type an operation uses stays, and the user is told why.
            QVERIFY(t.rows().locate("id", 502));
            t.user.answers = {true};
            // Yes is given, but 502 is used by one operation, so it stays and the refusal names
            // the count.
            Form8->Button3->click();
            QCOMPARE(t.types(), 9);
            QCOMPARE(t.user.shown.last().text,
                     QStringLiteral("Вид операции нельзя удалить: он используется в операциях изделий (1)."));
            // An unused type goes.
            QVERIFY(t.rows().locate("id", 501));
            t.user.answers = {true};
            Form8->Button3->click();
            QCOMPARE(t.count("select count(*) from accounts_dep.vid_oper where id=501"), 0);
            // After a delete the list moves to its first row.
            QCOMPARE(t.rows().recNo(), 1);
        });
        // The first message shown is the question asked for 501.
        QCOMPARE(t.user.shown[0].text, QStringLiteral("Удалить вид операции?"));
        QCOMPARE(t.user.shown[0].caption, QStringLiteral("Удаление"));
    }
};

QTEST_MAIN(TestOperationTypes)
#include "tst_optypes.moc"
