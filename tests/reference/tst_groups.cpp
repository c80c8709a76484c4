// Nomenclature groups as the office keeps them, and as the group picker of the auxiliary
// work entry, which never offers a group no longer in use.
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "reference/Unit26.h"
#include "reference/Unit29.h"
#include "reference/Unit7.h"
#include "support/Fixtures.h"
#include "support/ListChecks.h"
#include "ui/LookupBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QDate kMonday(2024, 3, 11);

// Groups in list order: Вспомогательные работы (the installation's), Кронштейны (a product),
// Полки (nothing), Рамы (auxiliary work), Старые (not in use).
struct Groups : LoggedIn {
    // Five groups in all. Product 601 keeps Кронштейны (100) in use. The fatigue row gives Рамы
    // (102) auxiliary work for worker 11. The final true marks Старые (103) not in use. Deletion
    // of 100 and 102 is refused for these reasons.
    Groups() {
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 101, "Полки");
        Fixtures::addGroup(db, 102, "Рамы");
        Fixtures::addGroup(db, 103, "Старые", true);
        Fixtures::addProduct(db, 601, "КР-1", 100);
        Fixtures::addWorker(db, 11, "Кузнецов К.К.");
        db.exec("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, cnt, price) "
                "values(102, 7777, 11, '2024-03-11', 4, 150)");
    }
    // Reads the same dataset the list window and the picker show, so row counts and positions here
    // are what the clerk sees.
    Dataset& rows() const { return Form26->item; }
    // The step is queued before the trigger, because the list opens modally and the trigger
    // returns only once it has closed.
    void fromMenu(std::function<void(QDialog*)> step) {
        user.steps << step;
        Form1->N8->trigger();
    }
    // Opens the auxiliary-work picker and lists the captions the filter leaves. The box and id
    // only receive a pick; the step chooses nothing.
    QStringList offered(const QString& typed = {}) {
        QStringList names;
        QLineEdit box;
        int id = 0;
        user.steps << [&](QDialog*) {
            Form26->Edit1->clear();
            // With no text the filter box stays cleared, so every group the picker allows is
            // collected.
            if (!typed.isEmpty()) typeText(Form26->Edit1, typed);
            for (int r = 0; r < rows().recordCount(); ++r)
                names << rows().valueAt(r, "s_caption").toString();
        };
        Form26->pickForAuxWork(nullptr, {&box, &id});
        return names;
    }
};

} // namespace

class TestGroups : public QObject {
    Q_OBJECT
private slots:
    // The same list serves the menu (Tag 0, 585 wide, add and delete shown, the "V" column shown,
    // all five rows) and the picker (Tag 24, 460 wide, those hidden, four rows).
    void launchers() {
        Groups t;
        t.fromMenu([&](QDialog*) {
            QCOMPARE(Form26->Tag, 0);
            QCOMPARE(Form26->Button3->text(), QStringLiteral("Изменить"));
            QVERIFY(Form26->Button1->isVisible() && Form26->Button2->isVisible());
            QVERIFY(!Form26->DBGrid1->isColumnHidden(1));
            QCOMPARE(t.rows().recordCount(), 5);
            QVERIFY(t.rows().locate("id", 103));
            QCOMPARE(t.rows().value("s_excl").toString(), QStringLiteral("V"));
            QCOMPARE(Form26->width(), 585);
        });
        // The menu's list is closed again once its window shuts.
        QVERIFY(!t.rows().isOpen());
        QLineEdit box;
        int id = 0;
        t.user.steps << [&](QDialog*) {
            QCOMPARE(Form26->Tag, 24);
            QCOMPARE(Form26->Button3->text(), QStringLiteral("Выбрать"));
            QVERIFY(!Form26->Button1->isVisible() && !Form26->Button2->isVisible());
            QVERIFY(Form26->DBGrid1->isColumnHidden(1));
            QCOMPARE(Form26->width(), 460);
            QCOMPARE(t.rows().recordCount(), 4);
            QVERIFY(t.rows().locate("id", 101));
            // recNo counts from 1 and grid rows from 0, hence the minus one.
            doubleClickRow(Form26->DBGrid1, t.rows().recNo() - 1);
        };
        // A trailing blank shows that the picker hands back the caption as stored, untrimmed.
        t.db.exec("update cmn_classifier.item set s_caption='Полки ' where id=101");
        QCOMPARE(Form26->pickForAuxWork(nullptr, {&box, &id}), int(QDialog::Accepted));
        QCOMPARE(id, 101);
        QCOMPARE(box.text(), QStringLiteral("Полки ")); // handed back as stored
        // After picking, the menu's settings are restored for the next opening. isVisibleTo is
        // used because the window itself is hidden by then.
        QVERIFY(Form26->Button1->isVisibleTo(Form26) && Form26->Button2->isVisibleTo(Form26));
        QVERIFY(!Form26->DBGrid1->isColumnHidden(1));
        QCOMPARE(Form26->width(), 585);
        QVERIFY(!t.rows().isFiltered());
    }

    // A group not in use is not offered, whatever the clerk types.
    void pickerNeverOffersGroupsNotInUse() {
        Groups t;
        // "Ст" matches only Старые, which is not in use.
        QCOMPARE(t.offered("Ст"), QStringList());
        // Вспомогательные работы has a "с" in second place but is not kept. So the filter matches
        // from the start of a name, in either case, and only Старые starts with "с".
        QCOMPARE(t.offered("с").size(), 0);
        // Кронштейны and Вспомогательные работы contain "р", but only Рамы starts with it.
        QCOMPARE(t.offered("р"), QStringList{"Рамы"});
        // Without text, four of the five: all but Старые.
        QCOMPARE(t.offered().size(), 4);
    }

    void addChangeAndMarkNotInUse() {
        Groups t;
        t.fromMenu([&](QDialog*) {
            // Row 3 is Полки in list order.
            t.rows().setRecNo(3);
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form29->windowTitle(), QStringLiteral("Ведение групп (29)"));
                Form29->Edit1->setText(" Стеллажи ");
                Form29->CheckBox1->setChecked(false);
                Form29->Button1->click();
            };
            // Adding leaves the list on the row it stood on; the new group sorts after Старые.
            Form26->Button2->click();
            QCOMPARE(t.rows().recNo(), 3);
            // Mark "Полки" not in use: the list stays on its row and shows "V".
            QVERIFY(t.rows().locate("id", 101));
            const int recNo = t.rows().recNo();
            t.user.steps << [&](QDialog*) {
                QCOMPARE(Form29->Edit1->text(), QStringLiteral("Полки"));
                QVERIFY(!Form29->CheckBox1->isChecked());
                Form29->CheckBox1->setChecked(true);
                Form29->Button1->click();
            };
            // Edit opens the dialog with the stored caption and the flag unset, and saving keeps
            // the list on the row.
            Form26->Button3->click();
            QCOMPARE(t.rows().recNo(), recNo);
            QCOMPARE(t.rows().value("s_excl").toString(), QStringLiteral("V"));
        });
        // The new group is a level-2 item of the nomenclature classifier, offered by the picker
        // and by the product dialog; the one marked not in use by neither.
        QCOMPARE(
            t.count("select count(*) from cmn_classifier.item where s_caption='Стеллажи' and id_level=2 and "
                    "id_classifier=1 and b_excluded=0"),
            1);
        QVERIFY(t.offered().contains("Стеллажи"));
        QVERIFY(!t.offered().contains("Полки"));
        // Reopened so the product dialog's group box reads the groups again after the changes
        // above.
        Form7->cb_item->reopen();
        QVERIFY(Form7->cb_item->findText("Стеллажи") >= 0);
        QCOMPARE(Form7->cb_item->findText("Полки"), -1);
    }

    // answers are the clerk's replies to a question. Where it is empty no question is expected,
    // only the refusal.
    void deletes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("with a product")
            << 100 << QList<bool>{} << "В номенклатурной группе есть изделия." << false;
        QTest::newRow("with auxiliary work")
            << 102 << QList<bool>{} << "В номенклатурной группе есть операции." << false;
        QTest::newRow("unused, No") << 101 << QList<bool>{false} << "Удалить позицию из списка?" << false;
        QTest::newRow("unused, Yes") << 101 << QList<bool>{true} << "Удалить позицию из списка?" << true;
    }
    void deletes() {
        QFETCH(int, id);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, message);
        QFETCH(bool, deleted);
        Groups t;
        t.fromMenu([&](QDialog*) {
            QVERIFY(t.rows().locate("id", id));
            t.user.answers = answers;
            Form26->Button1->click();
        });
        // Exactly one message each time: either the refusal or the question.
        QCOMPARE(t.user.shown.size(), 1);
        QCOMPARE(t.user.shown[0].text, message);
        QCOMPARE(t.user.shown[0].caption, QStringLiteral("Удаление"));
        // Only refusals are checked for the error icon.
        if (answers.isEmpty()) QCOMPARE(int(t.user.shown[0].icon), int(Messages::Icon::Error));
        QCOMPARE(t.count(QStringLiteral("select count(*) from cmn_classifier.item where id=%1").arg(id)),
                 deleted ? 0 : 1);
    }
};

QTEST_MAIN(TestGroups)
#include "tst_groups.moc"
