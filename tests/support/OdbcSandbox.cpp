/*
 * Builds a private ODBC configuration for one test and drives the old database through it. The
 * constructor deletes the earlier SQLite file and writes odbcinst.ini with the two drivers. It
 * then writes odbc.ini with the data sources "Tabel" (that file) and "Tabel_PgSQL" (the target's
 * connection parameters), and points ODBCSYSINI and ODBCINI at them. legacy() reuses or registers
 * one named QODBC connection to "Tabel" and runs statements through it; createLegacyTables() goes
 * through legacy(). The destructor unregisters that connection and the two named by LegacyImport,
 * so the next sandbox starts with none of them registered.
 */
#include "support/OdbcSandbox.h"

#include "legacy/LegacyImport.h"

#include <odbcinst.h>

#include <QFile>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Name of the Qt connection that legacy() keeps open to the old database between calls; the
// destructor unregisters it.
const char* const kBuilder = "legacy-builder";

// The configuration folder of this test program, removed when it ends.
QTemporaryDir& folder() {
    // Function-local static: created on first use, shared by every sandbox in the process, and
    // deleted with its contents when the program exits.
    static QTemporaryDir dir;
    return dir;
}

void write(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
}

// Closes and unregisters a named Qt connection if it exists. The handle lives in an inner block so
// that no QSqlDatabase copy is alive when removeDatabase runs, which Qt would otherwise report as
// a connection still in use.
void drop(const char* name) {
    {
        // false: look the connection up without opening it.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(name), false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(name));
}

} // namespace

QString OdbcSandbox::file(const QString& name) const {
    return folder().filePath(name);
}

OdbcSandbox::OdbcSandbox(const TestDatabase& target) {
    // Deleting the file is what makes each sandbox's old database start empty.
    QFile::remove(file(QStringLiteral("legacy.db")));
    const QString odbc = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/");
    write(file(QStringLiteral("odbcinst.ini")),
          QStringLiteral("[SQLite3]\nDriver=%1libsqlite3odbc.so\n\n[PostgreSQL Unicode]\nDriver=%1psqlodbcw.so\n")
              .arg(odbc));
    // The Tabel_PgSQL entry takes port, database, user and password from the target; its host is
    // fixed to the loopback address.
    const ConnectionParams p = target.params();
    write(file(QStringLiteral("odbc.ini")),
          QStringLiteral("[Tabel]\nDriver=SQLite3\nDatabase=%1\n\n"
                         "[Tabel_PgSQL]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n"
                         "Username=%4\nPassword=%5\n")
              .arg(file(QStringLiteral("legacy.db")))
              .arg(p.port)
              .arg(p.database, p.user, p.password));
    // From here on the ODBC layer reads only these two private files, not the machine's own setup.
    qputenv("ODBCSYSINI", QFile::encodeName(folder().path()));
    qputenv("ODBCINI", QFile::encodeName(file(QStringLiteral("odbc.ini"))));
    // The ODBC layer keeps what it read of its files for a while; writing a key through it
    // makes it read them afresh, so this test's database is the one it connects to.
    SQLWritePrivateProfileString("Tabel_PgSQL", "Database", p.database.toUtf8().constData(), "odbc.ini");
}

OdbcSandbox::~OdbcSandbox() {
    drop(kBuilder);
    drop(LegacyImport::kSourceConnection);
    drop(LegacyImport::kTargetConnection);
}

void OdbcSandbox::legacy(const QStringList& statements) const {
    // Reuses the registered connection when there is one, so repeated calls within a sandbox share
    // one connection to the SQLite file; after the destructor removed it, the next call registers
    // it again.
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(kBuilder))
                          ? QSqlDatabase::database(QLatin1String(kBuilder), false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(kBuilder));
    if (!db.isOpen()) {
        db.setDatabaseName(QStringLiteral("Tabel"));
        // The fatal message carries the driver error and the whole odbc.ini text that ODBCINI
        // points at.
        if (!db.open()) {
            QFile ini(QString::fromLocal8Bit(qgetenv("ODBCINI")));
            ini.open(QIODevice::ReadOnly);
            qFatal("cannot open the old database: %s\n%s", qPrintable(db.lastError().text()), ini.readAll().constData());
        }
    }
    // All statements share one transaction, committed only after each succeeded; a failing
    // statement ends the process through qFatal before the commit.
    db.transaction();
    QSqlQuery q(db);
    for (const QString& sql : statements)
        if (!q.exec(sql)) qFatal("old database statement failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    db.commit();
}

void OdbcSandbox::createLegacyTables() const {
    QStringList days;
    // Builds "d1 smallint" … "d31 smallint", one column per day of the month, spliced into
    // H_TABEL's definition.
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("d%1 smallint").arg(d);
    legacy({
        QStringLiteral("create table H_TABEL (id integer primary key autoincrement, w_id integer, month smallint, "
                       "year smallint, smena smallint, %1)")
            .arg(days.join(QStringLiteral(", "))),
        QStringLiteral("create table IZDEL (ID integer primary key autoincrement, MARKA text(50), nom text(100), "
                       "massa decimal(18,4))"),
        QStringLiteral("create table NOMENKL (Nom text(150), marka text(7))"),
        QStringLiteral("create table OPER (ID integer, VID integer, NAIMEN smallint, CENA decimal(18,4), I_ID integer)"),
        QStringLiteral("create table VID_OPER (VID text(50), ID integer primary key autoincrement)"),
        QStringLiteral("create table WORKERS (FIO text(50), ID integer primary key autoincrement, ADDR text(100))"),
    });
}
