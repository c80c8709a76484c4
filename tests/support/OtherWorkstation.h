#pragma once

#include "support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>

// A second workstation on the same database, in a thread of its own: it opens a transaction,
// runs its statements, keeps the transaction (and the locks it took) open for a moment while
// this workstation goes on, and commits. The constructor returns once its statements ran.
class OtherWorkstation {
public:
    OtherWorkstation(const TestDatabase& db, QStringList statements, int holdMs = 400)
        : m_params(db.params()), m_statements(std::move(statements)), m_holdMs(holdMs) {
        m_thread = std::thread([this] { run(); });
        while (!m_ran)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OtherWorkstation() { m_thread.join(); }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

private:
    void run() {
        const QString name = QStringLiteral("other-workstation");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(m_params.host);
            db.setPort(m_params.port);
            db.setDatabaseName(m_params.database);
            db.setUserName(m_params.user);
            db.setPassword(m_params.password);
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("begin"));
                for (const QString& sql : m_statements)
                    q.exec(sql);
                m_ran = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(m_holdMs));
                q.exec(QStringLiteral("commit"));
                db.close();
            }
            m_ran = true;
        }
        QSqlDatabase::removeDatabase(name);
    }

    ConnectionParams m_params;
    QStringList m_statements;
    int m_holdMs;
    std::atomic<bool> m_ran{false};
    std::thread m_thread;
};
