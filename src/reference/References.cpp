/*
 * Answers whether a reference row is still in use by counting the record rows that name its id.
 * Each check is one statement of scalar subqueries, one column per kind of record, run on
 * TDataModule6's connection. usesOf binds the id, reads the single result row and keeps only the
 * kinds with a positive count, written as "meaning (count)" and joined by commas. Each public
 * function wraps that list in the user's message, or returns empty text when the list is empty.
 */
#include "reference/References.h"

#include "db/Dataset.h"
#include "db/Unit6.h"

#include <QStringList>

namespace References {
namespace {

struct Use {
    QString field;   // column of the counting statement
    QString meaning; // what the rows are, for the message
};

// Runs one counting statement (one row, a column per kind of record) with the id bound and
// lists the kinds that have rows, with their counts.
QString usesOf(const QString& sql, qint64 id, const QVector<Use>& uses) {
    // The dataset lives only for this call and is released before the text is returned.
    Dataset count(QLatin1String(TDataModule6::kConnectionName), {sql});
    count.setParam(QStringLiteral("id"), id);
    count.open();
    QStringList found;
    for (const Use& use : uses) {
        // A column that is missing or NULL converts to 0 here, so it reads as no use rather than
        // failing.
        const qint64 n = count.value(use.field).toLongLong();
        // Example: smena 3 and fatigue 0 give just "записи смен (3)"; the order of the result
        // follows the order of `uses`.
        if (n > 0) found << QStringLiteral("%1 (%2)").arg(use.meaning).arg(n);
    }
    count.release();
    return found.join(QStringLiteral(", "));
}

} // namespace

QString workerInUse(int workerId) {
    const QString uses =
        usesOf(QStringLiteral("select (select count(*) from accounts_dep.smena where w_id=:id) as smena, "
                              "(select count(*) from accounts_dep.fatigue where id_p=:id) as fatigue"),
               workerId,
               {{QStringLiteral("smena"), QStringLiteral("записи смен")},
                {QStringLiteral("fatigue"), QStringLiteral("записи хоз. работ и среднесдельной")}});
    // An empty list means every count was 0, and the caller reads the empty text as free to
    // delete.
    if (uses.isEmpty()) return {};
    return QStringLiteral("Работника нельзя удалить: на него заведены %1.").arg(uses);
}

QString operationTypeInUse(int typeId) {
    const QString uses =
        usesOf(QStringLiteral("select (select count(*) from accounts_dep.oper where vid=:id) as oper, "
                              "(select count(*) from accounts_dep.fatigue where id_o=:id) as fatigue"),
               typeId,
               {{QStringLiteral("oper"), QStringLiteral("операциях изделий")},
                {QStringLiteral("fatigue"), QStringLiteral("записях хоз. работ и среднесдельной")}});
    if (uses.isEmpty()) return {};
    return QStringLiteral("Вид операции нельзя удалить: он используется в %1.").arg(uses);
}

// For an operation only the shift records are counted; fatigue is not checked here.
QString operationInUse(int operationId) {
    const QString uses =
        usesOf(QStringLiteral("select (select count(*) from accounts_dep.smena where o_id=:id) as smena"),
               operationId, {{QStringLiteral("smena"), QStringLiteral("записи смен")}});
    if (uses.isEmpty()) return {};
    return QStringLiteral("Операцию нельзя удалить: на нее заведены %1.").arg(uses);
}

} // namespace References
