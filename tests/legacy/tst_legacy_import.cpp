// The transfer from the old database through its two ODBC data sources, run from the journal's
// hidden "Импорт" as the office would run it, and the hidden "Структура БД".
#include "db/Command.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "legacy/LegacyImport.h"
#include "support/LoggedIn.h"
#include "support/OdbcSandbox.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// An old database with two hours-grid rows (one with a NULL day), two products, two
// nomenclature lines, two operations, two operation types (one reserved), two workers; the
// old shift records as "smena" beside the new ones; and rows already in the new database,
// some with ids of 0 and below.
struct Plant : LoggedIn {
    OdbcSandbox odbc{db};

    Plant() {
        odbc.createLegacyTables();
        odbc.legacy({
            "insert into H_TABEL(id, w_id, month, year, smena, d1, d2) values (1, 21, 3, 2009, 1, 8, 8), "
            "(2, 22, 3, 2009, 2, 4, null)",
            "insert into IZDEL(ID, MARKA, nom, massa) values (10000, 'КР-1', 'Кронштейны', 2.5), "
            "(10001, 'ЗГ-1', 'Кронштейны', null)",
            "insert into NOMENKL(Nom, marka) values ('Кронштейны', 'КР'), ('Полки', null)",
            "insert into OPER(ID, VID, NAIMEN, CENA, I_ID) values (10000, 100, 0, 1.25, 10000), "
            "(10001, 101, 1, null, 10001)",
            "insert into VID_OPER(VID, ID) values ('Сварка', 100), ('Резка', 101), ('Вспомогательные работы', 7777)",
            "insert into WORKERS(FIO, ID, ADDR) values ('Иванов И.И.', 1, 'ул. Заводская, 1'), ('Петров П.П.', 2, null)",
        });
        db.exec("create table public.smena (ID integer, W_ID integer, I_ID integer, O_ID integer, KOL_VO integer, "
                "BRAK smallint, SMENA smallint, CENA double precision, color integer, ok varchar(255), "
                "DATA timestamp, time integer, vvod timestamp)");
        db.exec("insert into public.smena values (1, 21, 10000, 10000, 10, 1, 1, 1.25, 0, 'ok', '2009-03-02', 8, "
                "'2009-03-02 17:30:00'), (2, 22, 10001, 10001, 5, null, 2, 2.0, 1016, null, '2009-03-03', null, "
                "null)");
        db.exec("grant select on public.smena to sys");
        // What the new database holds already: a norm of operation 10000, rows of id 0 and -1.
        db.exec("insert into accounts_dep.oper(id, vid, naimen, i_id) values (10000, 100, 0, 10000), "
                "(10005, 100, 0, 10000)");
        db.exec("insert into accounts_dep.norm(o_id, norma, prize, price) values (10000, 500, 10, 1.5), "
                "(10005, 100, 0, 9)");
        db.exec("insert into accounts_dep.h_tabel(id, w_id, month, year) values (0, 99, 1, 2009), (-1, 98, 1, 2009), "
                "(5, 97, 1, 2009)");
        db.exec("insert into accounts_dep.workers(id, fio) values (0, 'Служебный'), (7, 'Старый')");
        db.exec("insert into accounts_dep.nomenkl(id, nom) values (0, 'нулевая'), (3, 'старая')");
    }

    // "Импорт" from the journal's menu, answering the question as given.
    void runImport(bool answer = true) {
        user.answers = {answer};
        Form1->N12->trigger();
    }
    QString tables() const {
        return db
            .scalar("select string_agg(t, '|' order by t) from ("
                    "select 'h' || id || ':' || w_id || ':' || coalesce(d1, -9) || ':' || coalesce(d2, -9) t "
                    "from accounts_dep.h_tabel union all "
                    "select 'i' || id || ':' || marka || ':' || massa from accounts_dep.izdel union all "
                    "select 'n' || id || ':' || nom from accounts_dep.nomenkl union all "
                    "select 'o' || id || ':' || cena from accounts_dep.oper union all "
                    "select 'v' || id || ':' || trim(vid) from accounts_dep.vid_oper union all "
                    "select 'w' || id || ':' || trim(fio) from accounts_dep.workers union all "
                    "select 's' || id || ':' || data from accounts_dep.smena) x")
            .toString();
    }
};

} // namespace

class TestLegacyImport : public QObject {
    Q_OBJECT
private slots:
    // Everything lands with the old ids, NULLs as 0 or empty text, dates as dates; rows with id
    // 0 or below stay; the title shows the last step's count; the norms of returning
    // operations stay with them.
    void transfersTheOldDatabase() {
        Plant plant;
        QStringList captions;
        bool commandsOffThroughout = true;
        QObject::connect(Form1, &QWidget::windowTitleChanged, Form1, [&](const QString& title) {
            captions << title;
            commandsOffThroughout = commandsOffThroughout && !Form1->MainMenu1->isEnabled() &&
                                    !Form1->findChild<QPushButton*>("Button1")->isEnabled();
        });
        plant.runImport();
        QCOMPARE(plant.user.shown.size(), 1);
        QCOMPARE(plant.user.shown[0].kind, QStringLiteral("ask"));
        QVERIFY(plant.user.shown[0].text.contains("accounts_dep.h_tabel") &&
                plant.user.shown[0].text.contains("accounts_dep.smena"));
        QVERIFY(captions.contains("H_TABEL: 1 из 2 записей"));
        QVERIFY(captions.contains("VID_OPER: 3 из 3 записей"));
        QVERIFY(commandsOffThroughout);
        QCOMPARE(Form1->windowTitle(), QStringLiteral("smena: 2 из 2 записей"));
        QVERIFY(Form1->MainMenu1->isEnabled());

        QCOMPARE(plant.db.column("select id || ':' || coalesce(d1, -9) || ':' || coalesce(d2, -9) from "
                                 "accounts_dep.h_tabel order by id"),
                 (QVariantList{"-1:-9:-9", "0:-9:-9", "1:8:8", "2:4:0"}));
        QCOMPARE(plant.db.column("select id || ':' || marka || ':' || massa || ':' || nom from accounts_dep.izdel "
                                 "order by id"),
                 (QVariantList{"10000:КР-1:2.5:Кронштейны", "10001:ЗГ-1:0:Кронштейны"}));
        QCOMPARE(plant.db.column("select id || ':' || vid || ':' || naimen || ':' || cena || ':' || i_id from "
                                 "accounts_dep.oper order by id"),
                 (QVariantList{"10000:100:0:1.25:10000", "10001:101:1:0:10001"}));
        QCOMPARE(plant.db.column("select trim(vid) from accounts_dep.vid_oper order by id"),
                 (QVariantList{"Сварка", "Резка", "Вспомогательные работы"}));
        QCOMPARE(plant.db.column("select id || ':' || trim(fio) || ':' || coalesce(trim(addr), '') from "
                                 "accounts_dep.workers order by id"),
                 (QVariantList{"0:Служебный:", "1:Иванов И.И.:ул. Заводская, 1", "2:Петров П.П.:"}));
        QCOMPARE(plant.db.column("select id || ':' || data || ':' || coalesce(vvod::text, '-') || ':' || brak || ':' "
                                 "|| time || ':' || ok || ':' || color from accounts_dep.smena order by id"),
                 (QVariantList{"1:2009-03-02:2009-03-02 17:30:00:1:8:ok:0", "2:2009-03-03:-:0:0::1016"}));
        // The norm of operation 10000 came back with it; 10005 is gone and so is its norm.
        QCOMPARE(plant.db.column("select o_id || ':' || norma from accounts_dep.norm where o_id>0"),
                 (QVariantList{"10000:500"}));
        // The nomenclature list gets new ids on every run; id 0 stays.
        const QVariantList first = plant.db.column("select id from accounts_dep.nomenkl where id>0 order by id");
        QCOMPARE(first.size(), 2);
        plant.runImport();
        const QVariantList second = plant.db.column("select id from accounts_dep.nomenkl where id>0 order by id");
        QCOMPARE(second.size(), 2);
        QVERIFY(second.first().toInt() > first.last().toInt());
        QCOMPARE(plant.count("select count(*) from accounts_dep.nomenkl where id=0"), 1);

        // New rows after the transfer take ids past the old ones.
        plant.db.exec("insert into accounts_dep.smena(w_id, i_id, o_id, data, smena) values (21, 10000, 10000, "
                      "'2024-01-09', 1)");
        plant.db.exec("insert into accounts_dep.oper(vid, i_id) values (100, 10000)");
        plant.db.exec("insert into accounts_dep.h_tabel(w_id, month, year) values (21, 1, 2024)");
        plant.db.exec("insert into accounts_dep.workers(fio) values ('Новый')");
        plant.db.exec("insert into accounts_dep.izdel(marka, nom) values ('НОВ-1', 'Кронштейны')");
        plant.db.exec("insert into accounts_dep.vid_oper(vid) values ('Гибка')");
        QVERIFY(plant.count("select max(id) from accounts_dep.vid_oper where id<7777") > 101);
    }

    // A failure in the fourth step (two old operations under one id) leaves every table as it
    // was, the first three steps included, and shows the database's text.
    void failureLeavesEverythingAsItWas() {
        Plant plant;
        plant.odbc.legacy({"insert into OPER(ID, VID, NAIMEN, CENA, I_ID) values (10001, 100, 0, 3, 10000)"});
        const QString before = plant.tables();
        const QString title = Form1->windowTitle();
        plant.runImport();
        QCOMPARE(plant.tables(), before);
        QCOMPARE(plant.user.shown.size(), 2);
        QCOMPARE(plant.user.shown[1].kind, QStringLiteral("standardError"));
        QVERIFY2(plant.user.shown[1].text.contains("oper_pkey"), qPrintable(plant.user.shown[1].text));
        QCOMPARE(Form1->windowTitle(), title);
        QVERIFY(Form1->MainMenu1->isEnabled());
    }

    // No: nothing is touched. "smena" resolving to the very shift records the transfer
    // replaces: refused before the question, nothing touched.
    void declinedOrSameTableChangesNothing() {
        Plant plant;
        const QString before = plant.tables();
        plant.runImport(false);
        QCOMPARE(plant.tables(), before);
        QCOMPARE(plant.user.texts().size(), 1);

        plant.user.clear();
        Command(QLatin1String(TDataModule6::kConnectionName), {"set search_path to accounts_dep, public"}).execute();
        plant.runImport();
        QCOMPARE(plant.tables(), before);
        QCOMPARE(plant.user.shown.size(), 1);
        QCOMPARE(plant.user.shown[0].kind, QStringLiteral("standardError"));
        QVERIFY(plant.user.shown[0].text.contains("accounts_dep.smena"));
    }

    // An empty old table empties the new one's positive ids; its step leaves the title alone.
    void emptySourceTable() {
        Plant plant;
        plant.odbc.legacy({"delete from WORKERS"});
        QStringList captions;
        QObject::connect(Form1, &QWidget::windowTitleChanged, Form1, [&](const QString& t) { captions << t; });
        plant.runImport();
        QCOMPARE(plant.db.column("select id from accounts_dep.workers order by id"), (QVariantList{0}));
        QVERIFY(captions.filter("WORKERS").isEmpty());
        QCOMPARE(captions.at(captions.indexOf("smena: 1 из 2 записей") - 1), QStringLiteral("VID_OPER: 3 из 3 записей"));
    }

    // More rows than one insert statement takes: whole statements and the rest all arrive,
    // in order, with the caption counting every row.
    void manyRows() {
        Plant plant;
        plant.odbc.legacy({"delete from H_TABEL",
                           "insert into H_TABEL(id, w_id, month, year, smena, d31) with recursive n(i) as (select 1 "
                           "union all select i+1 from n where i<250) select i, i, 1, 2010, 1, i % 9 from n"});
        QStringList captions;
        QObject::connect(Form1, &QWidget::windowTitleChanged, Form1, [&](const QString& t) { captions << t; });
        plant.runImport();
        QCOMPARE(captions.filter("H_TABEL").size(), 250);
        QCOMPARE(captions.at(249), QStringLiteral("H_TABEL: 250 из 250 записей"));
        QCOMPARE(plant.count("select count(*) from accounts_dep.h_tabel where id>0"), 250);
        QCOMPARE(plant.count("select sum(d31) from accounts_dep.h_tabel where id>0"), 1000); // 1..250 mod 9
        QCOMPARE(plant.count("select count(*) from accounts_dep.h_tabel where id<>w_id and id>0"), 0);
    }

    void caption() {
        QCOMPARE(LegacyImport::progressCaption("H_TABEL", 120, 4000), QStringLiteral("H_TABEL: 120 из 4000 записей"));
    }

    void connectionStrings_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QStringList>("odbc"); // data source, user, password
        QTest::newRow("old database") << QString(LegacyImport::kLegacySource)
                                      << QStringList{"Tabel", "", "qorvandes"};
        QTest::newRow("target") << QString(LegacyImport::kTarget) << QStringList{"Tabel_PgSQL", "sys", ""};
    }
    void connectionStrings() {
        QFETCH(QString, provider);
        QFETCH(QStringList, odbc);
        const LegacyImport::OdbcSource s = LegacyImport::odbcSource(provider);
        QCOMPARE((QStringList{s.dataSource, s.user, s.password}), odbc);
    }

    void carryingValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("carry");
        QTest::addColumn<QVariant>("expected");
        using C = LegacyImport::Carry;
        QTest::newRow("NULL whole") << QVariant() << int(C::Whole) << QVariant(0);
        QTest::newRow("decimal text as whole") << QVariant("12.0") << int(C::Whole) << QVariant(12);
        QTest::newRow("NULL float") << QVariant() << int(C::Float) << QVariant(0.0);
        QTest::newRow("NULL text") << QVariant() << int(C::Text) << QVariant(QString(""));
    }
    void carryingValues() {
        QFETCH(QVariant, value);
        QFETCH(int, carry);
        QFETCH(QVariant, expected);
        const QVariant got = LegacyImport::carried(value, LegacyImport::Carry(carry));
        QCOMPARE(got, expected);
        if (expected.typeId() == QMetaType::QString) QVERIFY(!got.toString().isNull()); // '' is not NULL
    }

    // "Структура БД" twice: the first run deletes group 47's auxiliary work, the second
    // nothing, silently both times; other groups stay; a refusal by the database is shown.
    void maintenance() {
        LoggedIn plant;
        plant.db.exec("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, cnt, price) values "
                      "(47, 7777, 21, '2024-03-01', 4, 150), (47, 7778, 22, '2024-03-02', 2, 200), "
                      "(48, 7777, 21, '2024-03-01', 3, 150)");
        Form1->N16->trigger();
        QCOMPARE(plant.count("select count(*) from accounts_dep.fatigue where id_nom=47"), 0);
        QCOMPARE(plant.count("select count(*) from accounts_dep.fatigue"), 1);
        Form1->N16->trigger();
        QCOMPARE(plant.count("select count(*) from accounts_dep.fatigue"), 1);
        QVERIFY(plant.user.shown.isEmpty());
        QVERIFY(!Form1->N16->isVisible() && !Form1->N12->isVisible());

        plant.db.exec("create function public.refuse() returns trigger language plpgsql as $$ begin raise exception "
                      "'удаление запрещено'; end $$");
        plant.db.exec("create trigger refuse before delete on accounts_dep.fatigue for each row execute function "
                      "public.refuse()");
        plant.db.exec("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, cnt, price) values "
                      "(47, 7777, 21, '2024-03-01', 4, 150)");
        Form1->N16->trigger();
        QCOMPARE(plant.user.shown.size(), 1);
        QVERIFY(plant.user.shown[0].text.contains("удаление запрещено"));
        QCOMPARE(plant.count("select count(*) from accounts_dep.fatigue where id_nom=47"), 1);
    }
};

QTEST_MAIN(TestLegacyImport)
#include "tst_legacy_import.moc"
