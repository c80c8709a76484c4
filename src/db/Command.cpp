#include "db/Command.h"

#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

Command::Command(QString connectionName, QStringList sql)
    : m_connectionName(std::move(connectionName)), m_sql(std::move(sql)) {}

int Command::execute() {
    const QString text = sql();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    bool ok;
    if (m_params.isEmpty()) {
        ok = query.exec(text);
    } else {
        ok = query.prepare(text);
        if (ok) {
            for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), it.value());
            ok = query.exec();
        }
    }
    if (!ok)
        throw DbError(query.lastError().text(), text);
    return query.numRowsAffected();
}
