/*
 * Holds the program's shared connection and its datasets and commands. The constructor gives each
 * dataset its statement, built here from text pieces, and binds the default values. connectTo
 * registers the connection and calls openSession; renewIfLost probes the connection after a
 * failure and reopens the session; closeConnection first makes every dataset on the connection
 * release its prepared statement. countCheck and readValue share the Control dataset, so each of
 * them resets it before use and clears its values afterwards.
 */
#include "db/Unit6.h"

#include "db/DbError.h"
#include "ui/Messages.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Set by the first module that is constructed and cleared by that same module's destructor.
TDataModule6* DataModule6 = nullptr;

namespace {

// A computed column nmn that holds one of two fixed labels: one when naimen is 0, the other for
// any other value.
const QString kNmn = QStringLiteral(
    "(SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn");

// The four shift journals keep their stored statements word for word; they differ in the
// shift number, the order of the columns and the sort (shift 1 also by brand, operation,
// kind and colour).
const QString kSmenaWhere = QStringLiteral(
    "where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and ");
// The amount of a record is the good quantity times the price, rounded to two places as numeric:
// with kol_vo 12, brak 1 and cena 0.345, 11 × 0.345 = 3.795 becomes 3.80.
const QString kSmenaRound = QStringLiteral("round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, ");
const QString kSmenaDocs = QStringLiteral(
    "smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use");
const QString kSmenaFromTail = QStringLiteral("accounts_dep.smena,accounts_dep.vid_oper ");

// Builds a journal's statement as separate lines; sql() joins them with newlines. Each shift binds
// :data (the date) and :ok (the status to hide). Shift 4 and any number not listed take the
// default branch, which filters on smena=4.
QStringList smenaSql(int shift) {
    const QString head = QStringLiteral("select smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, ");
    switch (shift) {
    // Shift 1 puts smena.id first and brak before kol_vo, and it sorts by five columns instead of
    // by name alone.
    case 1:
        return {
            QStringLiteral("select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, "),
            QStringLiteral("smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, ") + kNmn +
                QStringLiteral(", oper.naimen,  smena.brak, smena.kol_vo::numeric,"),
            kSmenaRound + QStringLiteral("color,time, smena.ok, vvod, ") + kSmenaDocs,
            QStringLiteral("from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,") + kSmenaFromTail,
            kSmenaWhere,
            QStringLiteral("oper.vid=vid_oper.id and smena.smena=1 and smena.data=:data and ok!=:ok order by "),
            QStringLiteral("fio, izdel.marka, vid_oper.vid, oper.naimen, color"),
        };
    case 2:
        return {
            head,
            QStringLiteral("smena.cena, s_caption fio, izdel.marka, vid_oper.vid, ") + kNmn +
                QStringLiteral(", oper.naimen, smena.kol_vo::numeric, smena.brak, "),
            kSmenaRound + QStringLiteral("smena.id, color,time,smena.ok,vvod, ") + kSmenaDocs + QStringLiteral("  "),
            QStringLiteral("from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,") + kSmenaFromTail,
            kSmenaWhere,
            QStringLiteral("oper.vid=vid_oper.id and smena.smena=2 and smena.data=:data and ok<>:ok order by fio"),
        };
    case 3:
        return {
            head,
            QStringLiteral("smena.cena,s_caption fio, izdel.marka, vid_oper.vid, ") + kNmn +
                QStringLiteral(",  oper.naimen, smena.kol_vo::numeric, smena.brak, "),
            kSmenaRound + QStringLiteral("smena.id, color,time,smena.ok,vvod, ") + kSmenaDocs,
            QStringLiteral("from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,") + kSmenaFromTail,
            kSmenaWhere,
            QStringLiteral("oper.vid=vid_oper.id and smena.smena=3 and smena.data=:data and ok<>:ok order by fio"),
        };
    default:
        return {
            head,
            QStringLiteral("smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, ") + kNmn +
                QStringLiteral(",  oper.naimen, smena.kol_vo::numeric, smena.brak, "),
            kSmenaRound + QStringLiteral("smena.id , color,time,smena.ok,vvod, ") + kSmenaDocs + QStringLiteral(" "),
            QStringLiteral("from cmn_contractor.person person, accounts_dep.izdel, accounts_dep.oper,") + kSmenaFromTail,
            kSmenaWhere,
            QStringLiteral("oper.vid=vid_oper.id and smena.smena=4 and smena.data=:data and ok<>:ok order by fio"),
        };
    }
}

// The sum of a month's 31 day cells, cut over four lines as the stored statement has it.
QStringList daySumLines(const QString& before, const QString& after) {
    // Lines one to three hold days 1–10, 11–20 and 21–30, and line four holds day 31. Every term
    // except d31 is followed by '+', so the joined lines form a single sum. coalesce turns an
    // empty day into 0, which keeps the total from becoming null.
    QStringList lines;
    for (int block = 0; block < 4; ++block) {
        QString line = block == 0 ? before : QString();
        const int from = block * 10 + 1;
        const int to = block == 3 ? 31 : from + 9;
        for (int d = from; d <= to; ++d) {
            line += QStringLiteral("coalesce(d%1,0)").arg(d);
            if (d < 31)
                line += QLatin1Char('+');
        }
        if (block == 3)
            line += after;
        lines << line;
    }
    return lines;
}

// Shift 1 produces the row filter "h_tabel.smena=1". :mnth, :yea, :date1 and :date2 are bound by
// the caller. The half-open date range [date1, date2) selects the journal records that are summed
// for earnings.
QStringList hTabelSql(int shift) {
    QStringList sql;
    sql << QStringLiteral("select person.s_caption fio, ");
    sql << daySumLines(QStringLiteral("("), QStringLiteral(") as summ, "));
    // When the days sum to zero the average price is 0, which avoids a division by zero. Otherwise
    // the average is the earnings divided by the total of the days.
    sql << daySumLines(QStringLiteral("case when ("), QStringLiteral(")=0 then 0 else"));
    sql << daySumLines(QStringLiteral("(sum(s.cena*(kol_vo-brak))/("),
                       QStringLiteral(")) end ::numeric(10,2) as average_price, "
                                      "sum(s.cena*(kol_vo-brak))::numeric(10,2) as cena_all,"));
    sql << QStringLiteral("h_tabel.*");
    sql << QStringLiteral("from accounts_dep.h_tabel, cmn_contractor.person, accounts_dep.smena s where ");
    sql << QStringLiteral("h_tabel.w_id=person.s_code::integer and h_tabel.smena=%1 and month=:mnth and "
                          "s.w_id = h_tabel.w_id and")
               .arg(shift);
    sql << QStringLiteral("h_tabel.year=:yea and s.data >=:date1 and s.data <:date2");
    sql << QStringLiteral("group by person.s_caption,h_tabel.w_id,h_tabel.month,h_tabel.year,h_tabel.smena,h_tabel.id ");
    sql << QStringLiteral("order by fio");
    return sql;
}

// For each operation, norma counts its rows in norm and cena takes the lowest price among them.
const QStringList kOperSql = {
    QStringLiteral("select izdel.MARKA, vid_oper.VID, oper.NAIMEN, i.s_caption  , ") + kNmn + QStringLiteral(","),
    QStringLiteral("count(o_id) norma, min(price)::numeric cena, oper.id, oper.i_id, oper.VID as oper_vid "),
    QStringLiteral("from accounts_dep.norm,accounts_dep.OPER,accounts_dep.IZDEL,accounts_dep.VID_OPER, "
                   "cmn_classifier.item i"),
    QStringLiteral("where OPER.i_id=IZDEL.id and norm.o_id=oper.id and oper.vid=vid_oper.id and "
                   "i.id =izdel.id_class_item"),
    QStringLiteral("group by izdel.MARKA, vid_oper.VID, oper.NAIMEN, oper.id, oper.i_id, oper.VID, i.s_caption  "),
    QStringLiteral("order by izdel.marka, vid_oper.vid, oper.naimen"),
};

} // namespace

// Control, DelSmena, H_Tabel_ins and SQL_exec start without statement text; callers set it before
// use.
TDataModule6::TDataModule6(QObject* parent)
    : QObject(parent),
      Workers(kConnectionName, {QStringLiteral("select * from accounts_dep.person order by fio")}),
      Izdel(kConnectionName, {QStringLiteral("select *  from accounts_dep.IZDEL order by marka")}),
      Vid_oper(kConnectionName, {QStringLiteral("select * from accounts_dep.VID_OPER order by vid")}),
      Oper(kConnectionName, kOperSql),
      Smena1(kConnectionName, smenaSql(1)),
      Smena2(kConnectionName, smenaSql(2)),
      Smena3(kConnectionName, smenaSql(3)),
      Smena4(kConnectionName, smenaSql(4)),
      H_Tabel_1(kConnectionName, hTabelSql(1)),
      H_Tabel_2(kConnectionName, hTabelSql(2)),
      H_Tabel_3(kConnectionName, hTabelSql(3)),
      Control(kConnectionName),
      Oper_ins(kConnectionName, {QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)"),
                                 QStringLiteral("values (:oper_vid, :naimen, :i_id, :cena_new)")}),
      Oper_ed(kConnectionName, {QStringLiteral("update accounts_dep.oper set vid=:oper_vid, naimen=:naimen,  "
                                               "i_id=:i_id, cena_new=:cena_new where id=:id")}),
      Oper_del(kConnectionName, {QStringLiteral("delete from accounts_dep.oper where id=:id")}),
      DelSmena(kConnectionName),
      H_Tabel_ins(kConnectionName),
      SQL_exec(kConnectionName) {
    // Unless a caller sets another value, a new operation is inserted with cena_new "0".
    Oper_ins.setParam(QStringLiteral("cena_new"), QStringLiteral("0"));
    // Stored status values: shift 1 hides accepted records until the login sets all four
    // journals to hide "ta" instead.
    Smena1.setParam(QStringLiteral("ok"), QStringLiteral("ok"));
    // Shifts 2–4 start by hiding records with status "ta", while shift 1 hides "ok".
    for (Dataset* ds : {&Smena2, &Smena3, &Smena4})
        ds->setParam(QStringLiteral("ok"), QStringLiteral("ta"));
    // A second module neither replaces the global nor takes over the recovery check.
    if (!DataModule6) {
        DataModule6 = this;
        ConnectionRecovery::setCheck([this] { return renewIfLost(); });
    }
}

// The registered check captures this, so the module that registered it clears it before the object
// is gone.
TDataModule6::~TDataModule6() {
    if (DataModule6 == this) {
        DataModule6 = nullptr;
        ConnectionRecovery::setCheck({});
    }
    closeConnection();
}

// Closing first makes the datasets release their statements on the old connection before a
// connection of the same name is added again.
void TDataModule6::connectTo(const ConnectionParams& p) {
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(kConnectionName));
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setDatabaseName(p.database);
    db.setUserName(p.user);
    db.setPassword(p.password);
    // libpq options, given as key=value pairs separated by ';' as the QPSQL driver reads them.
    db.setConnectOptions(QStringLiteral("sslmode=%1;connect_timeout=%2").arg(p.sslMode).arg(p.connectTimeoutSeconds));
    m_params = p;
    openSession();
}

// Used both for the first connection and for a renewal. A failure is thrown as DbError with
// "connect" as its statement.
void TDataModule6::openSession() {
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnectionName), false);
    if (!db.open())
        throw DbError(db.lastError().text(), QStringLiteral("connect"));
    // Bare DD.MM.YYYY literals in statements mean day first, whatever the server's default.
    QSqlQuery q(db);
    // A renewed session also starts with the server's default date style, so the setting is
    // applied on every open.
    if (!q.exec(QStringLiteral("SET DateStyle TO 'ISO, DMY'")))
        throw DbError(q.lastError().text(), q.lastQuery());
}

ConnectionRecovery::State TDataModule6::renewIfLost() {
    using State = ConnectionRecovery::State;
    // With no connection ever added there is nothing to renew, so the connection counts as alive.
    if (!QSqlDatabase::contains(QLatin1String(kConnectionName))) return State::Alive;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnectionName), false);
        QSqlQuery probe(db);
        // A cheap round trip: the connection counts as alive only when the handle is open and the
        // server answers.
        if (db.isOpen() && probe.exec(QStringLiteral("select 1"))) return State::Alive;
        // The server has none of the statements prepared on the old session.
        Dataset::forgetPreparedOn(QLatin1String(kConnectionName));
        db.close();
    }
    try {
        openSession();
    } catch (const DbError&) {
        // The renewal failed, so the connection is reported as down and the error is not passed
        // on.
        return State::Down;
    }
    return State::Renewed;
}

// Covers the datasets of every object that uses this connection name, not only this module's,
// because all() lists every dataset of the program.
void TDataModule6::closeConnection() {
    // Every query on the connection lets go of its prepared statement before the connection goes.
    for (Dataset* ds : Dataset::all())
        if (ds->connectionName() == QLatin1String(kConnectionName)) ds->release();
    // The inner block drops the handle before removeDatabase, which Qt expects to be called while
    // no handle to the connection remains.
    if (QSqlDatabase::contains(QLatin1String(kConnectionName))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnectionName), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kConnectionName));
    }
}

// False when the connection was never added or has been closed.
bool TDataModule6::isConnected() const {
    return QSqlDatabase::contains(QLatin1String(kConnectionName)) &&
           QSqlDatabase::database(QLatin1String(kConnectionName), false).isOpen();
}

int TDataModule6::countCheck(const QString& sql, const QString& message) {
    return countCheck(sql, {}, message);
}

// Control's text and values are cleared first. The guard clears the values on every exit,
// including a DbError from open, which leaves the dataset closed. For example, cnt 3 shows the
// message and returns 1.
int TDataModule6::countCheck(const QString& sql, const QVariantMap& params, const QString& message) {
    Control.close();
    Control.clearSql();
    Control.clearParams();
    // The next user of Control finds no values of this check, whether it ran or was refused.
    struct ForgetParams {
        Dataset& ds;
        ~ForgetParams() { ds.clearParams(); }
    } forget{Control};
    Control.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        Control.setParam(it.key(), it.value());
    Control.open();
    // With no row, value() is invalid and toInt() gives 0, so an empty result passes the check.
    const int cnt = Control.value(QStringLiteral("cnt")).toInt();
    int result = 0;
    if (cnt > 0) {
        Messages::error(message);
        result = 1;
    }
    Control.close();
    return result;
}

// The statement blocks until the lock is granted. hashtext maps the text key to the integer the
// lock function takes, and the value that comes back is discarded.
void TDataModule6::advisoryLock(const QString& key) {
    readValue(QStringLiteral("select pg_advisory_xact_lock(hashtext(:key)) is null as locked"),
              {{QStringLiteral("key"), key}});
}

// The guard closes Control and clears its values even when open throws.
QVariant TDataModule6::readValue(const QString& sql, const QVariantMap& params) {
    Control.close();
    Control.clearParams();
    struct ForgetParams {
        Dataset& ds;
        ~ForgetParams() {
            ds.close();
            ds.clearParams();
        }
    } forget{Control};
    Control.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        Control.setParam(it.key(), it.value());
    Control.open();
    // The returned value is copied before the guard's destructor closes Control, so closing does
    // not affect the result.
    return Control.isEmpty() ? QVariant() : Control.valueAt(0, 0);
}

// "12,5" becomes "12.5" with the default delimiter. A number with no separator, such as "7", comes
// back unchanged. An empty delimiter is replaced by "." and stays so.
QString TDataModule6::normalizeDecimal(const QString& typed) {
    qsizetype pos = typed.indexOf(QLatin1Char(','));
    if (pos < 0)
        pos = typed.indexOf(QLatin1Char('.'));
    if (pos < 0)
        return typed;
    if (m_decimalDelimiter.isEmpty())
        m_decimalDelimiter = QStringLiteral(".");
    QString out = typed;
    out.replace(pos, 1, m_decimalDelimiter);
    return out;
}

Dataset& TDataModule6::smenaDataset(int shift) {
    switch (shift) {
    case 2: return Smena2;
    case 3: return Smena3;
    case 4: return Smena4;
    default: return Smena1;
    }
}
