// Several workstations at once on the same workers and days: records saved and deleted (the
// record dialog, assistants, distributions, auxiliary work) while months are rebuilt. At the
// end no record is there twice, no grid row is there twice, and every grid cell equals its
// records. The database itself refuses a second grid row for one key.
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/Unit6.h"
#include "timesheets/GridCheck.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Runs several copies of a separate workstation load program against one database at the same
// moment, then checks what they left behind. A second test checks that the database itself refuses
// a duplicate grid row.
class TestConcurrency : public QObject {
    Q_OBJECT
private slots:
    // Each station is its own process with its own connection to the same database. The test waits
    // for every station, sums the counts each one printed and then searches the tables for rows
    // stored twice.
    void workstationsAtOnce() {
        LoggedIn plant;
        for (int w : {11, 12, 13})
            Fixtures::addWorker(plant.db, w, QStringLiteral("Рабочий %1").arg(w));
        Fixtures::addGroup(plant.db, 50, QStringLiteral("Кронштейны"));
        Fixtures::addProductOperation(plant.db, 601, QStringLiteral("КР-1"), 701, 802, QStringLiteral("Сварка"));

        // kOperations is passed to each station as its operation count. Four stations of 1000
        // operations give 4000 operations in all.
        constexpr int kWorkstations = 4;
        constexpr int kOperations = 1000;
        // Each station writes into files: a full pipe would stop it in the middle of a transaction.
        QTemporaryDir logs;
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int n = 0; n < kWorkstations; ++n) {
            auto p = std::make_unique<QProcess>();
            p->setStandardOutputFile(logs.filePath(QStringLiteral("out%1").arg(n)));
            p->setStandardErrorFile(logs.filePath(QStringLiteral("err%1").arg(n)));
            // The arguments are the database name, its port, a number for each station (1000 to
            // 1003) and the operation count.
            p->start(QStringLiteral(TABEL_WORKSTATION_LOAD),
                     {plant.db.name(), QString::number(plant.db.port()), QString::number(1000 + n),
                      QString::number(kOperations)});
            stations.push_back(std::move(p));
        }
        // These are totals over all stations, added up from the one output line of each.
        int saves = 0, deletes = 0, duplicates = 0, rebuilds = 0;
        const auto read = [&](const QString& name) {
            QFile f(logs.filePath(name));
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll());
        };
        for (int n = 0; n < kWorkstations; ++n) {
            QProcess* p = stations[n].get();
            // Stations are waited for in start order, for up to 600000 ms (ten minutes) each. A
            // station that is already done returns at once.
            QVERIFY(p->waitForFinished(600000));
            // Only the first 2000 characters of a station's error log are kept, for the failure
            // messages below.
            const QString errors = read(QStringLiteral("err%1").arg(n)).left(2000);
            // A station prints five space-separated fields, read in this order: saves, deletes,
            // refused duplicates, rebuilds and failed writes.
            const QStringList counts = read(QStringLiteral("out%1").arg(n)).split(' ');
            QVERIFY2(p->exitCode() == 0, qPrintable(errors));
            QCOMPARE(counts.size(), 5);
            // The last field is trimmed because the output line may end in a newline.
            QVERIFY2(counts[4].trimmed() == QLatin1String("0"), qPrintable(errors)); // no failed write
            saves += counts[0].toInt();
            deletes += counts[1].toInt();
            duplicates += counts[2].toInt();
            rebuilds += counts[3].toInt();
        }
        qInfo("%d workstations, %d operations each: %d saves, %d deletes, %d duplicates refused, %d rebuilds",
              kWorkstations, kOperations, saves, deletes, duplicates, rebuilds);
        // The lower bounds make sure the run really mixed the kinds of work it is meant to
        // exercise. A passing run with almost no deletes or rebuilds would prove little.
        QVERIFY(saves > 300 && deletes > 100 && rebuilds > 10);

        // Rows of operation 701 are grouped on every column that identifies a record. Any group
        // with more than one row is a record stored twice.
        QCOMPARE(plant.count("select count(*) from (select 1 from accounts_dep.smena where o_id=701 group by "
                             "w_id, o_id, i_id, data, smena, color having count(*)>1) d"),
                 0);
        // Grid rows with smena>0 are keyed by worker, shift, month and year. Rows with smena=0
        // have their own key, checked next.
        QCOMPARE(plant.count("select count(*) from (select 1 from accounts_dep.h_tabel where smena>0 group by "
                             "w_id, smena, month, year having count(*)>1) d"),
                 0);
        QCOMPARE(plant.count("select count(*) from (select 1 from accounts_dep.h_tabel where smena=0 group by "
                             "w_id, i_type, i_night, id_nom, month, year having count(*)>1) d"),
                 0);
        // Each difference is logged before the verify, so a failure names the worker, key and day
        // whose cell disagrees with its records.
        const QVector<GridCheck::Difference> differences = GridCheck::month(3, 2024);
        for (const GridCheck::Difference& d : differences)
            qWarning("worker %d %s day %d: grid %lld, records %lld", d.worker, qPrintable(d.key), d.day, d.grid,
                     d.records);
        QVERIFY(differences.isEmpty());
    }

    // A second grid row for a key the grid already has is refused by the database itself.
    void secondGridRowRefused() {
        LoggedIn plant;
        // Seeds one grid row of each kind: a shift row (smena 1) and an auxiliary row (smena 0).
        plant.db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, d1) values (1, 11, 3, 2024, 8)");
        plant.db.exec("insert into accounts_dep.h_tabel(smena, i_type, w_id, i_night, id_nom, month, year, d1) "
                      "values (0, 7777, 11, 0, 50, 3, 2024, 4)");
        // Both named unique indexes must exist; otherwise the refusals checked below could not
        // name them.
        QCOMPARE(plant.db.scalar("select count(*) from pg_indexes where indexname in ('h_tabel_piece_key', "
                                 "'h_tabel_aux_key')")
                     .toInt(),
                 2);
        // Each statement repeats the key of one of the seeded rows.
        for (const char* sql :
             {"insert into accounts_dep.h_tabel(smena, w_id, month, year) values (1, 11, 3, 2024)",
              "insert into accounts_dep.h_tabel(smena, i_type, w_id, i_night, id_nom, month, year) values (0, 7777, "
              "11, 0, 50, 3, 2024)"}) {
            // The statement goes through Command on the data module's connection, and the caught
            // DbError's text becomes the refusal. If nothing is thrown, or DataModule6 is null,
            // the refusal stays empty and the check below fails.
            const QString refusal = DataModule6
                                        ? [&] {
                                              try {
                                                  Command(QLatin1String(TDataModule6::kConnectionName), {sql}).execute();
                                              } catch (const DbError& e) {
                                                  return e.text();
                                              }
                                              return QString();
                                          }()
                                        : QString();
            // The refusal must name one of the two indexes, so that some other error cannot pass
            // as the duplicate refusal.
            QVERIFY2(refusal.contains("h_tabel_piece_key") || refusal.contains("h_tabel_aux_key"), qPrintable(refusal));
        }
        // Other nights, groups, shifts and months are other rows.
        plant.db.exec("insert into accounts_dep.h_tabel(smena, i_type, w_id, i_night, id_nom, month, year) values "
                      "(0, 7777, 11, 1, 50, 3, 2024), (0, 7777, 11, 0, 51, 3, 2024), (0, 7778, 11, 0, 50, 3, 2024), "
                      "(2, 0, 11, null, null, 3, 2024), (1, 0, 11, null, null, 4, 2024)");
    }
};

QTEST_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
