/*
 * Copies the tables of an old database, reached over ODBC, into the PostgreSQL target, one step
 * per table. For each step, the target's rows with id above 0 are deleted and the source rows are
 * inserted again in multi-row batches, each column converted by its Carry kind. The shift records
 * step reads from the program's main connection instead of the old source. All steps run under one
 * transaction on the target connection. Before it starts, a check stops the transfer if the main
 * connection's shift table is the very table being replaced; after the steps, the id sequences of
 * steps that keep ids are moved past the carried ids.
 */
#include "legacy/LegacyImport.h"

#include "db/DbError.h"
#include "db/Transaction.h"

#include <algorithm>

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace LegacyImport {

// Provider strings of the old source and of the target; odbc() uses only their data source, user
// and password parts.
const char* const kLegacySource =
    "Provider=MSDASQL.1;Password=qorvandes;Persist Security Info=True;Data Source=Tabel";
const char* const kTarget = "Provider=MSDASQL.1;Persist Security Info=False;User ID=sys;Data Source=Tabel_PgSQL;";
const char* const kSourceConnection = "Tabel";
const char* const kTargetConnection = "Tabel_PgSQL";

namespace {

// Rows sent to the target in one insert statement: few round trips, and at most 4,000
// parameters, as the client library refuses a parameter description longer than 30,000 bytes
// (4 bytes a parameter).
int rowsPerInsert(const Step& step) {
    // Smena's 13 columns give 4000 / 13 = 307 rows per statement (3,991 parameters), and the hours
    // grid's 36 columns give 111 rows; max keeps at least one row for a step wider than 4,000
    // columns.
    return std::max(1, 4000 / int(step.columns.size()));
}

// The list's order is both the order of transfer and the order of the table names in
// confirmation(). Every column named here must exist in the source rows, or transferStep throws
// before it deletes anything.
QVector<Step> makeSteps() {
    const auto T = Carry::Text;
    const auto W = Carry::Whole;
    const auto F = Carry::Float;
    // Five key columns followed by d1 to d31, one for each day of the month.
    QVector<Column> hoursGrid{{"id", W}, {"w_id", W}, {"month", W}, {"year", W}, {"smena", W}};
    for (int d = 1; d <= 31; ++d)
        hoursGrid.push_back({QStringLiteral("d%1").arg(d), W});
    return {
        {QStringLiteral("H_TABEL"), QStringLiteral("accounts_dep.h_tabel"), false, true,
         QStringLiteral("accounts_dep.h_tabel"), hoursGrid},
        // Products are goods rows of the ERP; the transfer writes them through the shop's view.
        {QStringLiteral("IZDEL"), QStringLiteral("accounts_dep.izdel"), false, true,
         QStringLiteral("cmn_gds_and_srv.gds_and_srv"), {{"id", W}, {"marka", T}, {"nom", T}, {"massa", F}}},
        {QStringLiteral("NOMENKL"), QStringLiteral("accounts_dep.nomenkl"), false, false, QString(),
         {{"marka", T}, {"nom", T}}},
        {QStringLiteral("OPER"), QStringLiteral("accounts_dep.oper"), false, true, QStringLiteral("accounts_dep.oper"),
         {{"id", W}, {"vid", W}, {"naimen", W}, {"cena", F}, {"i_id", W}}},
        {QStringLiteral("VID_OPER"), QStringLiteral("accounts_dep.vid_oper"), false, true,
         QStringLiteral("accounts_dep.vid_oper"), {{"id", W}, {"vid", T}}},
        {QStringLiteral("WORKERS"), QStringLiteral("accounts_dep.workers"), false, true,
         QStringLiteral("accounts_dep.workers"), {{"id", W}, {"fio", T}, {"addr", T}}},
        {QStringLiteral("smena"), QStringLiteral("accounts_dep.smena"), true, true, QStringLiteral("accounts_dep.smena"),
         {{"id", W}, {"w_id", W}, {"i_id", W}, {"o_id", W}, {"kol_vo", W}, {"brak", W}, {"smena", W},
          {"cena", F}, {"color", W}, {"ok", T}, {"data", Carry::Date}, {"time", W}, {"vvod", Carry::DateTime}}},
    };
}

// Runs a statement with no values directly; otherwise it prepares the statement and binds the
// values in order to its "?" marks. Any failure throws DbError carrying the SQL. The query is
// forward-only because callers read each result once.
QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        if (!q.exec(sql)) throw DbError(q.lastError().text(), sql);
        return q;
    }
    if (!q.prepare(sql)) throw DbError(q.lastError().text(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) throw DbError(q.lastError().text(), sql);
    return q;
}

// Reuses the connection registered under `name`, or registers a new QODBC one. Only a connection
// that is not yet open is configured from the provider string and opened, so a second call with
// the same name takes the open one as it is.
QSqlDatabase odbc(const char* name, const char* providerString) {
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(name))
                          ? QSqlDatabase::database(QLatin1String(name), false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(name));
    if (!db.isOpen()) {
        // Qt's ODBC driver connects with "DSN=<name>", adding UID and PWD when given.
        const OdbcSource given = odbcSource(QLatin1String(providerString));
        db.setDatabaseName(given.dataSource);
        db.setUserName(given.user);
        db.setPassword(given.password);
        if (!db.open())
            throw DbError(db.lastError().text(), QStringLiteral("ODBC: %1").arg(QLatin1String(name)));
    }
    return db;
}

// The insert of `rows` rows at once: "insert into T(a,b) values (?,?),(?,?)".
QString insertSql(const Step& step, int rows) {
    // The names follow the step's column order, the same order transferStep uses for the values of
    // each row.
    QStringList names;
    for (const Column& c : step.columns)
        names << c.name;
    const QString one = QLatin1Char('(') + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("insert into %1(%2) values %3")
        .arg(step.target, names.join(QLatin1Char(',')), QStringList(rows, one).join(QLatin1Char(',')));
}

// Sends the gathered rows: full statements through the one prepared insert, what is left
// through a second of its own size.
class Inserter {
public:
    // The full-size insert is prepared once and reused for every full batch. m_step is held by
    // reference, so the step must outlive the Inserter, as the static list from steps() does.
    Inserter(QSqlDatabase target, const Step& step) : m_db(target), m_step(step), m_full(target) {
        m_full.setForwardOnly(true);
        const QString sql = insertSql(step, rowsPerInsert(step));
        if (!m_full.prepare(sql)) throw DbError(m_full.lastError().text(), sql);
    }
    void add(const QVariantList& row) {
        m_pending += row;
        // Each add appends exactly columns.size() values, so the count reaches a full statement's
        // worth exactly and never passes it.
        if (m_pending.size() == rowsPerInsert(m_step) * m_step.columns.size()) flushFull();
    }
    // Must be called after the last add, or the rows short of a full batch are never written. For
    // 700 smena rows, two full statements take 614 rows and this tail statement takes the other
    // 86.
    void finish() {
        if (m_pending.isEmpty()) return;
        const int rows = int(m_pending.size() / m_step.columns.size());
        QSqlQuery tail(m_db);
        const QString sql = insertSql(m_step, rows);
        if (!tail.prepare(sql)) throw DbError(tail.lastError().text(), sql);
        send(tail);
    }

private:
    void flushFull() { send(m_full); }
    // Binds by position, in the order the rows were added. The pending values are cleared only
    // after a successful exec; on failure it throws with them still held.
    void send(QSqlQuery& q) {
        for (int i = 0; i < m_pending.size(); ++i)
            q.bindValue(i, m_pending[i]);
        if (!q.exec()) throw DbError(q.lastError().text(), q.lastQuery());
        m_pending.clear();
    }

    QSqlDatabase m_db;
    const Step& m_step;
    QSqlQuery m_full;
    QVariantList m_pending;
};

void transferStep(QSqlDatabase source, QSqlDatabase target, const Step& step,
                  const std::function<void(const QString&)>& progress) {
    // The count is taken first so that the progress caption has its total. The loop below also
    // stops after that many rows.
    QSqlQuery counted = run(source, QStringLiteral("select count(*) from ") + step.source);
    const int rowsInSource = counted.next() ? counted.value(0).toInt() : 0;
    // The nomenclature list has no id in the old database.
    const QString order = step.keepsIds ? QStringLiteral(" order by id") : QString();
    QSqlQuery rows = run(source, QStringLiteral("select * from ") + step.source + order);
    QVector<int> at;
    // Column positions are looked up once, by name. A missing column throws here, before the
    // target's delete.
    for (const Column& c : step.columns) {
        const int i = rows.record().indexOf(c.name); // without regard to case
        if (i < 0)
            throw DbError(QStringLiteral("В таблице %1 нет столбца %2").arg(step.source, c.name),
                          rows.lastQuery());
        at.push_back(i);
    }

    // The norms belong to their operation and go with it when it is deleted; the operations
    // come back under their old ids, so their norms are kept aside and put back to those that
    // return.
    const bool operations = step.target == QLatin1String("accounts_dep.oper");
    // "on commit drop" ties the saved norms to the surrounding transaction: they remain until the
    // whole transfer commits.
    if (operations)
        run(target, QStringLiteral("create temporary table legacy_norms on commit drop as select * from "
                                   "accounts_dep.norm where o_id>0"));
    // Rows with id 0 or below stay in the target. Only the rows above 0 are replaced.
    run(target, QStringLiteral("delete from %1 where id>0").arg(step.target));
    Inserter insert(target, step);
    int done = 0;
    while (done < rowsInSource && rows.next()) {
        QVariantList row;
        row.reserve(step.columns.size());
        for (int c = 0; c < step.columns.size(); ++c)
            row << carried(rows.value(at[c]), step.columns[c].carry);
        insert.add(row);
        ++done;
        // Called once for each row, with a caption such as "smena: 5 из 700 записей".
        progress(progressCaption(step.source, done, rowsInSource));
    }
    insert.finish();
    // Norms are put back only for operations that exist again after the insert; norms of
    // operations that did not return are left out.
    if (operations)
        run(target, QStringLiteral("insert into accounts_dep.norm select k.* from legacy_norms k where exists "
                                   "(select 1 from accounts_dep.oper o where o.id=k.o_id)"));
}

// Moves the sequence that hands out the target's ids past the largest id it could ever hand
// out itself, never backwards (ids above a sequence's bound, the reserved kinds, are no
// concern of it).
void moveSequencePastIds(QSqlDatabase target, const Step& step) {
    // pg_get_serial_sequence gives null when the table's id column owns no sequence, and the
    // function then does nothing. For products, the sequence is looked up on the goods table
    // behind the view.
    QSqlQuery named = run(target, QStringLiteral("select pg_get_serial_sequence(?, 'id')"), {step.idSequenceOf});
    if (!named.next() || named.value(0).isNull()) return;
    const QString sequence = named.value(0).toString(); // as the catalogue quotes it
    // A sequence that has not been called yet has handed out nothing up to last_value - 1; once
    // called, it has handed out last_value itself.
    QSqlQuery bounds = run(target,
                           QStringLiteral("select s.seqmax, case when q.is_called then q.last_value else "
                                          "q.last_value-1 end from pg_sequence s, %1 q where s.seqrelid=cast(? as regclass)")
                               .arg(sequence),
                           {sequence});
    if (!bounds.next()) return;
    const qlonglong maxValue = bounds.value(0).toLongLong();
    const qlonglong handedOut = bounds.value(1).toLongLong();
    // Only ids up to the sequence's maximum count. For example, with last_value 50 already called
    // and a largest id of 120, setval(120) makes the next id 121; a largest id of 40 leaves the
    // sequence as it is.
    QSqlQuery top = run(target, QStringLiteral("select max(id) from %1 where id<=?").arg(step.idSequenceOf), {maxValue});
    if (!top.next() || top.value(0).isNull()) return;
    const qlonglong largest = top.value(0).toLongLong();
    if (largest > handedOut)
        run(target, QStringLiteral("select setval(cast(? as regclass), ?)"), {sequence, largest});
}

} // namespace

// Built on first use and kept for the program's life, so references into it stay valid.
const QVector<Step>& steps() {
    static const QVector<Step> all = makeSteps();
    return all;
}

// Splits on ';' and skips empty parts. The key is the text before '=', trimmed, and the value is
// the rest, untrimmed. Keys are compared without regard to case, other keys such as Provider are
// ignored, and a repeated key keeps its last value.
OdbcSource odbcSource(const QString& providerString) {
    OdbcSource out;
    for (const QString& part : providerString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = part.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : part.mid(eq + 1);
        if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            out.dataSource = value;
        else if (key.compare(QLatin1String("User ID"), Qt::CaseInsensitive) == 0)
            out.user = value;
        else if (key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            out.password = value;
    }
    return out;
}

// Null or invalid input becomes 0, 0.0, an empty string, or a typed null date or date-time. Text
// columns therefore receive '' rather than NULL, while date columns keep a null of their own type.
QVariant carried(const QVariant& value, Carry carry) {
    const bool missing = !value.isValid() || value.isNull();
    switch (carry) {
    case Carry::Whole: {
        if (missing) return 0;
        bool ok = false;
        const qlonglong whole = value.toLongLong(&ok);
        // The rounding fallback turns "12.5" into 13.
        return ok ? int(whole) : int(qRound64(value.toDouble())); // "12.0" from a decimal column
    }
    case Carry::Float:
        return missing ? 0.0 : value.toDouble();
    case Carry::Text:
        return missing ? QStringLiteral("") : value.toString();
    case Carry::Date:
        return missing ? QVariant(QMetaType::fromType<QDate>()) : QVariant(value.toDate());
    case Carry::DateTime:
        return missing ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(value.toDateTime());
    }
    return value;
}

QString progressCaption(const QString& source, int done, int total) {
    return QStringLiteral("%1: %2 из %3 записей").arg(source).arg(done).arg(total);
}

QString confirmation() {
    QStringList targets;
    for (const Step& s : steps())
        targets << s.target;
    // The last table name is joined to the others with "и" and not with a comma.
    const QString last = targets.takeLast();
    return QStringLiteral("Перенос из старой базы заменит все строки с кодом больше 0 в таблицах %1 и %2. "
                          "Продолжить?")
        .arg(targets.join(QStringLiteral(", ")), last);
}

void checkShiftRecordsSource(const QString& mainConnection) {
    QSqlDatabase main = QSqlDatabase::database(mainConnection, false);
    // Gives the main session's backend pid and the oid of whichever "smena" table that
    // connection's search path resolves.
    QSqlQuery found = run(main, QStringLiteral("select pg_backend_pid(), to_regclass('smena')::oid"));
    if (!found.next() || found.value(1).isNull()) return; // no such table: the step reports it
    const int pid = found.value(0).toInt();
    const qlonglong sourceTable = found.value(1).toLongLong();
    // The program's connection holds a lock of a random key; if the target connection sees
    // it held by that session in its own database, both are one database.
    const int k1 = int(QRandomGenerator::global()->bounded(1, 0x7fffffff));
    const int k2 = int(QRandomGenerator::global()->bounded(1, 0x7fffffff));
    run(main, QStringLiteral("select pg_advisory_lock(?, ?)"), {k1, k2});
    bool sameTable = false;
    try {
        QSqlDatabase target = odbc(kTargetConnection, kTarget);
        QSqlQuery seen = run(target,
                             QStringLiteral("select count(*) from pg_locks l where l.locktype='advisory' and "
                                            "l.classid=cast(? as oid) and l.objid=cast(? as oid) and l.objsubid=2 "
                                            "and l.pid=? and l.database=(select oid from pg_database where "
                                            "datname=current_database())"),
                             {k1, k2, pid});
        // A match proves that both connections reach the same server and database, so the oids
        // they give can be compared.
        if (seen.next() && seen.value(0).toInt() > 0) {
            QSqlQuery replaced = run(target, QStringLiteral("select to_regclass('accounts_dep.smena')::oid"));
            sameTable = replaced.next() && replaced.value(0).toLongLong() == sourceTable;
        }
    } catch (...) {
        // The lock is released on every path, including a failure while connecting to or querying
        // the target.
        run(main, QStringLiteral("select pg_advisory_unlock(?, ?)"), {k1, k2});
        throw;
    }
    run(main, QStringLiteral("select pg_advisory_unlock(?, ?)"), {k1, k2});
    // Throws before the transfer's transaction begins, so the target is left untouched.
    if (sameTable)
        throw DbError(QStringLiteral("Перенос отменен, данные не изменены: таблица «smena» основного подключения — "
                                     "это та же таблица accounts_dep.smena, в которую переносятся записи смен."),
                      QString());
}

void run(const QString& mainConnection, const std::function<void(const QString&)>& progress) {
    QSqlDatabase source = odbc(kSourceConnection, kLegacySource);
    QSqlDatabase target = odbc(kTargetConnection, kTarget);
    // Runs after the source and target are opened; the check's own odbc() call reuses the open
    // target connection.
    checkShiftRecordsSource(mainConnection);
    QSqlDatabase main = QSqlDatabase::database(mainConnection, false);

    // Every delete, insert, norm restore and sequence move happens under this one transaction,
    // committed only after all of them have succeeded.
    Transaction whole{QLatin1String(kTargetConnection)};
    for (const Step& step : steps())
        transferStep(step.fromMain ? main : source, target, step, progress);
    for (const Step& step : steps())
        if (step.keepsIds) moveSequencePastIds(target, step);
    whole.commit();
}

} // namespace LegacyImport
