/*
 * Runs one SQL statement on a named connection and keeps every live Command in a shared set that
 * all() reports. execute and executeScalar each build a query on the connection and hand it to
 * run. run executes plain text when there are no parameters; otherwise it prepares the text and
 * binds each parameter. Any failure throws DbError with the statement text.
 */
#include "db/Command.h"

#include "db/DbError.h"
#include "db/LiveSet.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

LiveSet<Command>& live() {
    static LiveSet<Command> commands;
    return commands;
}

} // namespace

Command::Command(QString connectionName, QStringList sql)
    : m_connectionName(std::move(connectionName)), m_sql(std::move(sql)) {
    live().add(this);
}

Command::~Command() {
    live().remove(this);
}

QList<Command*> Command::all() {
    return live().all();
}

int Command::execute() {
    // The false argument fetches the connection without trying to open it.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    run(query);
    // QSqlQuery gives -1 here when the driver cannot tell the count.
    return query.numRowsAffected();
}

QVariant Command::executeScalar() {
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    run(query);
    return query.next() ? query.value(0) : QVariant();
}

void Command::run(QSqlQuery& query) {
    const QString text = sql();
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
}
