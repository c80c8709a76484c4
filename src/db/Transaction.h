#pragma once

#include "db/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>

// Keeps a command of several statements whole: everything since the guard was made
// is rolled back unless commit() is reached, so a failure leaves no half-written data.
class Transaction {
public:
    explicit Transaction(const QString& connectionName)
        : m_db(QSqlDatabase::database(connectionName, false)) {
        if (!m_db.transaction())
            throw DbError(m_db.lastError().text(), QStringLiteral("BEGIN"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (!m_done)
            m_db.rollback();
    }
    void commit() {
        if (!m_db.commit())
            throw DbError(m_db.lastError().text(), QStringLiteral("COMMIT"));
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};
