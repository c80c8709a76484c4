// One busy workstation for the concurrency test: it saves and deletes shift records (as the
// record dialog, the assistant panel and the crew/painting distribution write them) and
// auxiliary work, and rebuilds the month, at random over a few workers and days, each write
// in the transaction the windows use. Several of these run at once against one database.
//   workstation_load DATABASE PORT SEED OPERATIONS
// Prints "saves deletes duplicates rebuilds failures" and the failures' texts.
#include "db/Command.h"
#include "db/DbError.h"
#include "db/ReservedIds.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "journal/ShiftRecords.h"
#include "timesheets/MonthRebuild.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Nobody at this workstation's screen: the duplicate message is noted, not waited on.
class NobodyAtTheScreen : public Messages::Sink {
public:
    // Messages are dropped, every question is answered No, and every modal dialog returns 0
    // without being shown; only standard-error text is printed, to stderr.
    void show(const QString&, const QString&, Messages::Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
    void standardError(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    int execModal(QDialog*) override { return 0; }
};

// Every date falls on the first three days of March 2024, the month the rebuilds target, so
// operations keep landing on the same rows.
const QDate kFirst(2024, 3, 1);
QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the data module may show a message: a screenless platform will do
    // Wrong usage exits with 2. Database failures never change the exit code of 0; they are
    // counted and printed.
    if (argc != 5) {
        std::fprintf(stderr, "usage: workstation_load DATABASE PORT SEED OPERATIONS\n");
        return 2;
    }
    // Installed before the data module exists, so a message shown while connecting also goes to
    // it.
    NobodyAtTheScreen nobody;
    Messages::setSink(&nobody);
    TDataModule6 data;
    ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = QString::fromLocal8Bit(argv[2]).toInt();
    p.database = QString::fromLocal8Bit(argv[1]);
    p.user = QStringLiteral("sys");
    p.password = QStringLiteral("wextlum");
    data.connectTo(p);
    // The seed makes each workstation's sequence of operations repeatable; different seeds give
    // different mixes.
    QRandomGenerator random(QString::fromLocal8Bit(argv[3]).toUInt());
    const int operations = QString::fromLocal8Bit(argv[4]).toInt();

    int saves = 0, deletes = 0, duplicates = 0, rebuilds = 0, failures = 0;
    for (int n = 0; n < operations; ++n) {
        // Workers 11 to 13, three days and shifts 1 and 2 give eighteen keys, few enough that
        // concurrent workstations collide.
        const int worker = 11 + int(random.bounded(3));
        const QDate date = kFirst.addDays(int(random.bounded(3)));
        const int shift = 1 + int(random.bounded(2));
        // The operation is chosen by range: 0–34 dialog save, 35–49 assistant or distribution
        // save, 50–69 shift delete, 70–84 auxiliary save, 85–96 auxiliary delete, 97–99 rebuild.
        const int what = int(random.bounded(100));
        try {
            if (what < 35) { // a record from the record dialog
                ShiftRecordValues r;
                r.workerId = worker;
                r.productId = 601;
                r.operationId = 701;
                r.price = 2.5;
                r.quantity = 10;
                r.date = date;
                r.shift = shift;
                r.hours = 1 + random.bounded(4);
                Transaction tx(conn());
                // The lock is taken inside the open transaction and before the duplicate check.
                ShiftRecords::lockKey(r);
                if (ShiftRecords::isDuplicate(r)) {
                    // continue skips the insert and leaves tx's scope without a commit.
                    ++duplicates;
                    continue;
                }
                ShiftRecords::insert(r);
                HoursGridUpkeep::afterSave(PieceWorkKey(r.workerId, r.shift), r.date);
                tx.commit();
                ++saves;
            } else if (what < 50) { // an assistant's or a distribution's record
                ShiftRecordValues r;
                r.workerId = worker;
                r.productId = 601;
                r.operationId = what < 43 ? int(ReservedIds::kAssistants) : 7780;
                r.price = 100;
                r.quantity = 1;
                r.date = date;
                r.shift = shift;
                r.hours = 2;
                Transaction tx(conn());
                ShiftRecords::insert(r);
                HoursGridUpkeep::afterSave(PieceWorkKey(r.workerId, r.shift), r.date);
                tx.commit();
                ++saves;
            } else if (what < 70) { // the journal's "Удалить"
                // The row is chosen before the transaction starts, so another workstation may
                // delete it first; the delete then affects no row, and neither the upkeep nor the
                // count runs.
                const QVariant id = data.readValue(
                    QStringLiteral("select id from accounts_dep.smena where w_id=:w and data=:d and smena=:s "
                                   "order by random() limit 1"),
                    {{QStringLiteral("w"), worker}, {QStringLiteral("d"), date}, {QStringLiteral("s"), shift}});
                if (!id.isValid()) continue;
                Transaction tx(conn());
                Command del(conn(), {QStringLiteral("delete from accounts_dep.smena where id=:id")});
                del.setParams({{QStringLiteral("id"), id}});
                if (del.execute() == 1) {
                    HoursGridUpkeep::afterDelete(PieceWorkKey(worker, shift), date);
                    ++deletes;
                }
                tx.commit();
            } else if (what < 85) { // auxiliary work from its dialog
                // Values 70–77 give type 7777 and 78–84 type 7778; night is 0 or 1 at random.
                const int type = what < 78 ? 7777 : 7778;
                const int night = int(random.bounded(2));
                Transaction tx(conn());
                Command ins(conn(), {QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                                                    "i_mnth, i_year, i_smena, cnt, price, i_holiday, i_night) "
                                                    "values(50, :o, :p, :d, :m, :y, 1, :cnt, 150, 0, :n)")});
                ins.setParams({{QStringLiteral("o"), type},
                               {QStringLiteral("p"), worker},
                               {QStringLiteral("d"), date},
                               {QStringLiteral("m"), date.month()},
                               {QStringLiteral("y"), date.year()},
                               {QStringLiteral("cnt"), 1 + int(random.bounded(3))},
                               {QStringLiteral("n"), night}});
                ins.execute();
                HoursGridUpkeep::afterSave(AuxWorkKey(worker, type, night, 50), date);
                tx.commit();
                ++saves;
            } else if (what < 97) { // the auxiliary journal's "Удалить"
                // The row is read before the transaction too. The upkeep key comes from that row,
                // and the dataset is released before the delete.
                Dataset one(conn(), {QStringLiteral("select id, id_o, i_night from accounts_dep.fatigue where id_p=:p "
                                                    "and d_date=:d order by random() limit 1")});
                one.setParam(QStringLiteral("p"), worker);
                one.setParam(QStringLiteral("d"), date);
                one.open();
                if (one.isEmpty()) continue;
                const AuxWorkKey key(worker, one.value(QStringLiteral("id_o")).toInt(),
                                     one.value(QStringLiteral("i_night")).toInt(), 50);
                const QVariant id = one.value(QStringLiteral("id"));
                one.release();
                Transaction tx(conn());
                Command del(conn(), {QStringLiteral("delete from accounts_dep.fatigue where id=:id")});
                del.setParams({{QStringLiteral("id"), id}});
                if (del.execute() == 1) {
                    HoursGridUpkeep::afterDelete(key, date);
                    ++deletes;
                }
                tx.commit();
            } else { // a month rebuild from a timesheet window
                // Odd values (97, 99) rebuild shifts and 98 rebuilds auxiliary work, both for
                // March 2024; no Transaction is opened around them here.
                if (what % 2) MonthRebuild::shifts(3, 2024);
                else MonthRebuild::auxiliary(3, 2024);
                ++rebuilds;
            }
        } catch (const DbError& e) {
            ++failures;
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    // The counts in the order saves, deletes, duplicates, rebuilds, failures.
    std::printf("%d %d %d %d %d\n", saves, deletes, duplicates, rebuilds, failures);
    return 0;
}
