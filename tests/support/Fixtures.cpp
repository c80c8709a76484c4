/*
 * Builds small test data by formatting SQL text with QString::arg and running it through
 * TestDatabase::exec, or through TestDatabase::scalar when an id is read back. Each helper fills
 * the rows that belong together: a worker goes into both the plant's person table and the ERP
 * person table, and a product with an operation spans gds_and_srv, vid_oper, oper and norm. Shift
 * and auxiliary records name workers, products and operations only by id number, and nothing here
 * checks that those ids exist.
 */
#include "support/Fixtures.h"

#include "support/TestDatabase.h"

namespace Fixtures {
namespace {
// A name as an SQL literal's content: apostrophes doubled.
QString quoted(const QString& text) {
    // The copy is needed because replace changes its string in place and text is const; for
    // example, O'Neil becomes O''Neil.
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("''"));
}
} // namespace

void addWorker(const TestDatabase& db, int id, const QString& fio) {
    // Every worker is put in the same shop text; the ERP row below uses the id as its code too, so
    // the worker can be found by id or by code.
    db.exec(QStringLiteral("insert into accounts_dep.person(id, fio, s_staffpos_hl) values(%1, '%2', 'Цех 1')")
                .arg(id)
                .arg(quoted(fio)));
    // The ERP side may already hold him (the installation keeps them in step).
    db.exec(QStringLiteral("insert into cmn_contractor.person(id, s_caption, s_code) values(%1, '%2', '%1') "
                           "on conflict (id) do nothing")
                .arg(id)
                .arg(quoted(fio)));
}

void addPersonByCode(const TestDatabase& db, int erpId, int workerId, const QString& caption) {
    db.exec(QStringLiteral("insert into cmn_contractor.person(id, s_caption, s_code) values(%1, '%2', '%3')")
                .arg(erpId)
                .arg(caption)
                .arg(workerId));
}

void addProductOperation(const TestDatabase& db, int productId, const QString& brand, int operationId,
                         int typeId, const QString& typeName) {
    // Skipping an existing id lets several operations share one product; a product made here has
    // mass 1 and no group, so a test that needs a group sets id_class_item afterwards.
    db.exec(QStringLiteral("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, massa, id_class_item) "
                           "values(%1, '%2', 1, null) on conflict (id) do nothing")
                .arg(productId)
                .arg(quoted(brand)));
    // The operation type is shared the same way, so two operations may reuse one type id.
    db.exec(QStringLiteral("insert into accounts_dep.vid_oper(id, vid) values(%1, '%2') on conflict (id) do nothing")
                .arg(typeId)
                .arg(quoted(typeName)));
    // Unlike the two rows above, this one has no conflict clause, so each operation id can be
    // added only once.
    db.exec(QStringLiteral("insert into accounts_dep.oper(id, vid, naimen, i_id, cena_new) values(%1, %2, 0, %3, 0)")
                .arg(operationId)
                .arg(typeId)
                .arg(productId));
    // The single norm row has a price of 1.5, the same as ShiftRecord's default price.
    db.exec(QStringLiteral("insert into accounts_dep.norm(o_id, norma, prize, price) values(%1, 100, 0, 1.5)")
                .arg(operationId));
}

void addDepartment(const TestDatabase& db, int id, const QString& caption) {
    db.exec(QStringLiteral("insert into cmn_department.department(id, s_caption) values(%1, '%2')")
                .arg(id)
                .arg(quoted(caption)));
}

void addGroup(const TestDatabase& db, int id, const QString& caption, bool excluded) {
    // The group sits at level 2 of classifier 1 under parent 1; excluded is stored as 1 or 0.
    db.exec(QStringLiteral("insert into cmn_classifier.item(id, id_classifier, id_level, s_caption, id_parent, "
                           "b_excluded) values(%1, 1, 2, '%2', 1, %3)")
                .arg(id)
                .arg(quoted(caption))
                .arg(excluded ? 1 : 0));
    // Groups the program adds later get ids after this one.
    db.exec("select setval(pg_get_serial_sequence('cmn_classifier.item', 'id'), greatest((select max(id) from "
            "cmn_classifier.item), 100))");
}

void addProduct(const TestDatabase& db, int id, const QString& brand, int groupId, double massa) {
    db.exec(QStringLiteral("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, massa, id_class_item) "
                           "values(%1, '%2', %3, %4)")
                .arg(id)
                .arg(quoted(brand))
                .arg(massa)
                .arg(groupId));
}

void addOperation(const TestDatabase& db, int operationId, int productId, int typeId, int norms) {
    db.exec(QStringLiteral("insert into accounts_dep.oper(id, vid, naimen, i_id, cena_new) values(%1, %2, 0, %3, 0)")
                .arg(operationId)
                .arg(typeId)
                .arg(productId));
    // Norm values count up from 100; for example, norms=3 gives 100, 101 and 102, and norms=0
    // leaves the operation with no norm rows.
    for (int n = 0; n < norms; ++n)
        db.exec(QStringLiteral("insert into accounts_dep.norm(o_id, norma, prize, price) values(%1, %2, 0, 1.5)")
                    .arg(operationId)
                    .arg(100 + n));
}

void addAuxRecord(const TestDatabase& db, int workerId, const QDate& date, int hours) {
    // The nomenclature 2, the operation 7777 and the price of 150 are fixed; the month and year
    // are stored beside the date, so 2024-03-11 with 4 hours gives i_mnth 3, i_year 2024 and 600
    // in money.
    db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, cnt, "
                           "price) values(2, 7777, %1, '%2'::date, %3, %4, %5, 150)")
                .arg(workerId)
                .arg(date.toString(Qt::ISODate))
                .arg(date.month())
                .arg(date.year())
                .arg(hours));
}

int addShiftRecord(const TestDatabase& db, const ShiftRecord& r) {
    // When nullOk is set, the mark is SQL null whatever ok holds; otherwise ok goes in as quoted
    // text.
    const QString ok = r.nullOk ? QStringLiteral("null") : QStringLiteral("'%1'").arg(r.ok);
    // The entry time is the database's now() and the bonus is always 0; the id comes back through
    // returning and is read as an int.
    return db
        .scalar(QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
                               "color, time, vvod, ok, prize) values(%1, %2, %3, %4, %5, %6, '%7'::date, %8, %9, "
                               "%10, now(), %11, 0) returning id")
                    .arg(r.workerId)
                    .arg(r.productId)
                    .arg(r.operationId)
                    .arg(r.price)
                    .arg(r.pieces)
                    .arg(r.rejects)
                    .arg(r.date.toString(Qt::ISODate))
                    .arg(r.shift)
                    .arg(r.color)
                    .arg(r.hours)
                    .arg(ok))
        .toInt();
}

QVariant hoursCell(const TestDatabase& db, int workerId, int shift, const QDate& date) {
    // The day picks the column; for example, 2024-03-05 reads d5 from the row with month 3 and
    // year 2024.
    return db.scalar(QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id=%2 and smena=%3 and month=%4 "
                                    "and year=%5")
                         .arg(date.day())
                         .arg(workerId)
                         .arg(shift)
                         .arg(date.month())
                         .arg(date.year()));
}

} // namespace Fixtures
