/*
 * Writes shift records through three statements fixed at load time. One six-field key map serves
 * the duplicate check and both writes, and the writes add the remaining values. A save takes the
 * key lock, checks for a duplicate, then inserts or updates. placeOf reads where a stored record
 * sits before it changes.
 */
#include "journal/ShiftRecords.h"

#include "db/Rounding.h"
#include "db/Statements.h"
#include "db/Unit6.h"

#include <cmath>

namespace ShiftRecords {
namespace {

// A match needs all six key fields, colour included.
const QString kDuplicate =
    QStringLiteral("select count(id) as cnt from accounts_dep.SMENA where w_id=:w_id and "
                   "o_id=:o_id and i_id=:i_id and data=:data and smena=:smena and color=:color");
// A null vvod becomes the database's now(), status is 'no', and the prize and document-link
// columns start at 0. The new id comes back as cur_id for executeScalar.
const QString kInsert = QStringLiteral("insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, "
                                       "data, smena, color, time, vvod,ok, prize, "
                                       "id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) "
                                       "values(:w_id, :i_id, :o_id, :cena,:kol_vo, :brak, "
                                       ":data, :smena, :color, :time, coalesce(cast(:vvod as timestamp), "
                                       "now()), 'no', 0, 0, 0, 0, 0, 0) returning id "
                                       "as cur_id");
// Resets prize and the document-link columns to 0 on every rewrite, while ok is not touched.
const QString kUpdate =
    QStringLiteral("update accounts_dep.SMENA set w_id=:w_id, i_id=:i_id, o_id=:o_id, cena=:cena, "
                   "kol_vo=:kol_vo, brak=:brak, "
                   "data=:data, smena=:smena, color=:color, time=:time, vvod=coalesce(cast(:vvod as "
                   "timestamp), now()), prize=0, "
                   "id_doc=0, id_doc_item=0, f_gds_qty_use=0, id_gds_use=0, id_cons_use=0 where id=:id");
const Statements::Registered kStatements{kDuplicate, kInsert, kUpdate};

// The map keys match the placeholder names in all three statements.
QVariantMap keyValues(const ShiftRecordValues& r) {
    return {{QStringLiteral("w_id"), r.workerId},  {QStringLiteral("o_id"), r.operationId},
            {QStringLiteral("i_id"), r.productId}, {QStringLiteral("data"), r.date},
            {QStringLiteral("smena"), r.shift},    {QStringLiteral("color"), r.colour}};
}

QVariantMap allValues(const ShiftRecordValues& r) {
    QVariantMap v = keyValues(r);
    v.insert(QStringLiteral("cena"), Rounding::halfEvenText(r.price, 4));
    v.insert(QStringLiteral("kol_vo"), r.quantity);
    v.insert(QStringLiteral("brak"), r.rejects);
    // Whole hours, a half going up as the database rounds.
    v.insert(QStringLiteral("time"), int(std::lround(r.hours)));
    // An invalid time becomes a typed null, so cast(:vvod as timestamp) is null and coalesce picks
    // now().
    v.insert(QStringLiteral("vvod"),
             r.entered.isValid() ? QVariant(r.entered) : QVariant(QMetaType(QMetaType::QDateTime)));
    return v;
}

} // namespace

// The date goes in ISO form, so worker 5, operation 2, product 9, 5 March 2024, shift 1, colour 0
// gives "smena:5:2:9:2024-03-05:1:0".
void lockKey(const ShiftRecordValues& r) {
    DataModule6->advisoryLock(QStringLiteral("smena:%1:%2:%3:%4:%5:%6")
                                  .arg(r.workerId)
                                  .arg(r.operationId)
                                  .arg(r.productId)
                                  .arg(r.date.toString(Qt::ISODate))
                                  .arg(r.shift)
                                  .arg(r.colour));
}

// A positive exceptId adds "id<>:id" by text replacement ahead of the colour test, while 0 or less
// counts every record.
bool isDuplicate(const ShiftRecordValues& r, int exceptId) {
    QVariantMap values = keyValues(r);
    QString sql = kDuplicate;
    if (exceptId > 0) {
        sql.replace(QStringLiteral(" and color="), QStringLiteral(" and id<>:id and color="));
        values.insert(QStringLiteral("id"), exceptId);
    }
    return DataModule6->countCheck(sql, values,
                                   QStringLiteral("Позиция с такими параметрами уже заведена!")) != 0;
}

int insert(const ShiftRecordValues& r) {
    Command ins(QLatin1String(TDataModule6::kConnectionName), {kInsert});
    ins.setParams(allValues(r));
    return ins.executeScalar().toInt();
}

void update(int id, const ShiftRecordValues& r) {
    Command upd(QLatin1String(TDataModule6::kConnectionName), {kUpdate});
    QVariantMap values = allValues(r);
    values.insert(QStringLiteral("id"), id);
    upd.setParams(values);
    upd.execute();
}

// An unknown id gives the default Place, whose date is invalid, so afterChange treats it as having
// no old cell to clear.
Place placeOf(int id) {
    Dataset place(QLatin1String(TDataModule6::kConnectionName),
                  {QStringLiteral("select w_id, smena, data from accounts_dep.smena where id=:id")});
    place.setParam(QStringLiteral("id"), id);
    place.open();
    Place p;
    if (!place.isEmpty())
        p = {place.value(QStringLiteral("w_id")).toInt(), place.value(QStringLiteral("smena")).toInt(),
             place.value(QStringLiteral("data")).toDate()};
    place.release();
    return p;
}

} // namespace ShiftRecords
