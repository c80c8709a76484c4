// The transfer from the old database with 100,000 rows: an old database of SQLite behind the
// data source "Tabel" (70,000 rows in six tables), 30,000 old shift records in the table
// "smena" of the database given, and the same database as "Tabel_PgSQL". The data sources
// are configured in private files in a temporary folder. The database is changed: scripts/bench
// runs it on a scratch database made from the schema, with public.smena filled.
//   bench_import DATABASE HOST:PORT
#include "legacy/LegacyImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace {

void write(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
}

void exec(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
}

// The old database: rows numbered 1..n in every table, made by SQLite itself; one grid row per
// worker, shift and month, as the program keeps them.
void buildOldDatabase() {
    QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("builder"));
    old.setDatabaseName(QStringLiteral("Tabel"));
    if (!old.open()) qFatal("old database: %s", qPrintable(old.lastError().text()));
    QStringList days, dayValues;
    for (int d = 1; d <= 31; ++d) {
        days << QStringLiteral("d%1").arg(d);
        dayValues << (d % 7 == 0 ? QStringLiteral("null") : QStringLiteral("8"));
    }
    const auto numbers = [](int n) {
        return QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) ").arg(n);
    };
    old.transaction();
    exec(old, QStringLiteral("create table H_TABEL (id integer primary key, w_id integer, month smallint, year smallint, "
                             "smena smallint, %1 smallint)")
                  .arg(days.join(QStringLiteral(" smallint, "))));
    exec(old, QStringLiteral("insert into H_TABEL %1select i, (i - 1) % 400 + 1, (i - 1) / 1600 % 12 + 1, "
                             "2000 + (i - 1) / 19200, (i - 1) / 400 % 4 + 1, %2 from n")
                  .arg(numbers(60000), dayValues.join(QLatin1Char(','))));
    exec(old, QStringLiteral("create table IZDEL (ID integer primary key, MARKA text(50), nom text(100), massa decimal(18,4))"));
    exec(old, numbers(2000).prepend(QStringLiteral("insert into IZDEL ")) +
                  QStringLiteral("select 10000 + i, 'ИЗД-' || i, 'Группа ' || (i % 20), 0.5 from n"));
    exec(old, QStringLiteral("create table NOMENKL (Nom text(150), marka text(7))"));
    exec(old, numbers(1000).prepend(QStringLiteral("insert into NOMENKL ")) +
                  QStringLiteral("select 'Группа ' || (i % 20), 'М' || i from n"));
    exec(old, QStringLiteral("create table OPER (ID integer, VID integer, NAIMEN smallint, CENA decimal(18,4), I_ID integer)"));
    exec(old, numbers(6550).prepend(QStringLiteral("insert into OPER ")) +
                  QStringLiteral("select 10000 + i, 100 + i % 50, i % 2, 1.25, 10000 + i % 2000 from n"));
    exec(old, QStringLiteral("create table VID_OPER (VID text(50), ID integer primary key)"));
    exec(old, numbers(50).prepend(QStringLiteral("insert into VID_OPER ")) +
                  QStringLiteral("select 'Операция ' || i, 100 + i from n"));
    exec(old, QStringLiteral("create table WORKERS (FIO text(50), ID integer primary key, ADDR text(100))"));
    exec(old, numbers(400).prepend(QStringLiteral("insert into WORKERS ")) +
                  QStringLiteral("select 'Рабочий ' || i, i, 'ул. Заводская, ' || i from n"));
    old.commit();
    old.close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_import DATABASE HOST:PORT\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QStringList hostPort = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(':'));
    QTemporaryDir dir;
    const QString odbc = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/");
    write(dir.filePath("odbcinst.ini"),
          QStringLiteral("[SQLite3]\nDriver=%1libsqlite3odbc.so\n\n[PostgreSQL Unicode]\nDriver=%1psqlodbcw.so\n").arg(odbc));
    write(dir.filePath("odbc.ini"),
          QStringLiteral("[Tabel]\nDriver=SQLite3\nDatabase=%1\n\n[Tabel_PgSQL]\nDriver=PostgreSQL Unicode\n"
                         "Servername=%2\nPort=%3\nDatabase=%4\nUsername=sys\nPassword=wextlum\n")
              .arg(dir.filePath("legacy.db"), hostPort.value(0), hostPort.value(1), database));
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINI", QFile::encodeName(dir.filePath("odbc.ini")));
    buildOldDatabase();

    QSqlDatabase main = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("main"));
    main.setHostName(hostPort.value(0));
    main.setPort(hostPort.value(1).toInt());
    main.setDatabaseName(database);
    main.setUserName(QStringLiteral("sys"));
    main.setPassword(QStringLiteral("wextlum"));
    if (!main.open()) qFatal("%s", qPrintable(main.lastError().text()));

    // As in the journal: the caption after every row, the window repainted.
    QWidget window;
    window.show();
    int rows = 0;
    QElapsedTimer t;
    t.start();
    try {
        LegacyImport::run(QStringLiteral("main"), [&](const QString& caption) {
            window.setWindowTitle(caption);
            QApplication::processEvents();
            ++rows;
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "transfer failed: %s\n", e.what());
        return 1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("transfer from the old database: %d rows in %.1f s (%.0f rows/s), last caption \"%s\"\n", rows,
                ms / 1000, rows / (ms / 1000), qPrintable(window.windowTitle()));
    return 0;
}
