#pragma once

#include "support/TestDatabase.h"

#include <QStringList>

// The two ODBC data sources of the transfer from the old database, configured for one test in
// private files (ODBCSYSINI/ODBCINI point at them; the machine's own ODBC setup is never
// read or touched): "Tabel", an SQLite file through the SQLite ODBC driver, standing in for
// the old database, and "Tabel_PgSQL", the test database through psqlODBC.
//
// The ODBC layer settles on its configuration folder once per process, so every sandbox of
// a test program writes its files into the same folder; the old database starts empty.
class OdbcSandbox {
public:
    explicit OdbcSandbox(const TestDatabase& target);
    ~OdbcSandbox();
    OdbcSandbox(const OdbcSandbox&) = delete;
    OdbcSandbox& operator=(const OdbcSandbox&) = delete;

    // Runs statements on the old database, in one transaction; fails the test on error.
    void legacy(const QStringList& statements) const;
    // Creates the six tables of the old database as it laid them out (mixed-case names).
    void createLegacyTables() const;

private:
    QString file(const QString& name) const;
};
