/*
 * Gives each test its own PostgreSQL database on a private cluster, whose socket folder and port
 * come from state files in the folder named by TABEL_TEST_PG. The constructor clones
 * tabel_template under a name unique to process and object, then opens a superuser connection
 * named after it. exec, scalar and column all run on that connection, and every failure ends the
 * run through qFatal. A shared "test-admin" connection to the postgres database creates and drops
 * the clones. The destructor closes the per-test connection before forcing the drop.
 */
#include "support/TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Reads one small state file such as "port", trimming its trailing whitespace; a missing file is
// fatal, since the cluster cannot be found without it.
QString readState(const QString& file) {
    QFile f(TestDatabase::stateDir() + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("test cluster state file %s missing: is the cluster fixture running?", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Returns the named connection, registering it on first use and opening it whenever it is closed,
// so reconnect() only has to close connections and call this again. The host is the socket folder
// from the state files, so it connects as postgres through the Unix socket, with no password set.
QSqlDatabase adminConnection(const QString& connName, const QString& database) {
    QSqlDatabase db = QSqlDatabase::contains(connName) ? QSqlDatabase::database(connName, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    if (!db.isOpen()) {
        db.setHostName(readState(QStringLiteral("socket")));
        db.setPort(readState(QStringLiteral("port")).toInt());
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(database);
        if (!db.open())
            qFatal("cannot reach the test cluster: %s", qPrintable(db.lastError().text()));
    }
    return db;
}

void run(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("fixture statement failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
}

// Per-process sequence for database names; together with the pid it keeps names apart across
// objects and across test programs running at once.
QAtomicInt counter;

} // namespace

QString TestDatabase::stateDir() {
    return qEnvironmentVariable("TABEL_TEST_PG");
}

TestDatabase::TestDatabase() {
    m_port = readState(QStringLiteral("port")).toInt();
    // For example pid 4211 gives t_4211_0 for the first database and t_4211_1 for the next.
    m_name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    run(adminConnection(QStringLiteral("test-admin"), QStringLiteral("postgres")),
        QStringLiteral("CREATE DATABASE %1 TEMPLATE tabel_template").arg(m_name));
    m_fixtureConn = QStringLiteral("test-fixture-") + m_name;
    // Opened on the new database itself; only the registered, open connection matters, so the
    // returned handle is dropped.
    adminConnection(m_fixtureConn, m_name);
}

TestDatabase::~TestDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_fixtureConn, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_fixtureConn);
    // WITH (FORCE) ends other sessions still on the database, such as the program's own, so the
    // drop does not fail on them.
    run(adminConnection(QStringLiteral("test-admin"), QStringLiteral("postgres")),
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QStringList TestDatabase::programArgs() const {
    // The program reaches the server over TCP on the loopback address, unlike the fixture's socket
    // connections.
    return {m_name, QStringLiteral("127.0.0.1:%1").arg(m_port)};
}

ConnectionParams TestDatabase::params() const {
    ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_port;
    p.database = m_name;
    p.user = QStringLiteral("sys");
    p.password = QStringLiteral("wextlum");
    return p;
}

void TestDatabase::exec(const QString& sql) const {
    run(QSqlDatabase::database(m_fixtureConn, false), sql);
}

void TestDatabase::reconnect() const {
    for (const QString& name : {QStringLiteral("test-admin"), m_fixtureConn}) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    adminConnection(QStringLiteral("test-admin"), QStringLiteral("postgres"));
    adminConnection(m_fixtureConn, m_name);
}

void TestDatabase::loadDemoPlant() const {
    QProcess psql;
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), readState(QStringLiteral("socket")), QStringLiteral("-p"),
                QString::number(m_port), QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                m_name, QStringLiteral("-f"), QStringLiteral(TABEL_DEMO_SQL)});
    // Waits up to five minutes; a timeout, a crash or a nonzero exit is fatal and shows psql's
    // stderr. ON_ERROR_STOP makes psql exit nonzero at the first failing statement, and -X skips
    // any psqlrc.
    if (!psql.waitForFinished(300000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        qFatal("loading the demo plant failed: %s", psql.readAllStandardError().constData());
}

QVariant TestDatabase::scalar(const QString& sql) const {
    QSqlQuery q(QSqlDatabase::database(m_fixtureConn, false));
    if (!q.exec(sql))
        qFatal("fixture query failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    // Only the first row's first column is read; an empty result gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

QVariantList TestDatabase::column(const QString& sql) const {
    QSqlQuery q(QSqlDatabase::database(m_fixtureConn, false));
    if (!q.exec(sql))
        qFatal("fixture query failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    QVariantList out;
    // Collects column 0 of every row; any further columns are ignored.
    while (q.next())
        out << q.value(0);
    return out;
}
