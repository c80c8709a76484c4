#pragma once

#include "db/ConnectionParams.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// A fresh database for one test, cloned from the template that the private test cluster
// built from sql/schema.sql. Dropped again when the object goes.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return m_name; }
    int port() const { return m_port; }
    // The program's own command line for this database: name and "127.0.0.1:port".
    QStringList programArgs() const;
    // What the program would connect with (user sys).
    ConnectionParams params() const;

    // Runs SQL as the superuser on this database (test data); fails the test on error.
    void exec(const QString& sql) const;
    // Opens the test's own connections afresh (after the server was restarted under them).
    void reconnect() const;
    // Loads the demo plant (sql/demo.sql, dated from today) into this database with psql.
    void loadDemoPlant() const;
    // First column of the first row (invalid when no row).
    QVariant scalar(const QString& sql) const;
    // All rows of a one-column result.
    QVariantList column(const QString& sql) const;

    // Where the test cluster is; empty when the tests run without one.
    static QString stateDir();

private:
    QString m_name;
    QString m_fixtureConn;
    int m_port = 0;
};
