/*
 * Builds the ODBC connection string for the PostgreSQL UNICODE driver from a database and a
 * server, and falls back to a built-in string when no server is given. It also parses a string
 * back into the fields the client library takes. build joins fixed pieces around the database,
 * host and port, so only these three differ from the built-in string; user, SSL mode and the
 * driver options are the same text.
 */
#include "app/Connection.h"

#include <QRegularExpression>

namespace Connection {
namespace {

const QString kPiece1 = QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=");
const QString kPiece3 = QStringLiteral(";SERVER=");
const QString kPiece5Port = QStringLiteral(";PORT=");
const QString kPiece5Rest = QStringLiteral(";UID=sys;PWD=wextlum;SSLmode=allow;");
const QString kPiece6 = QStringLiteral(
    "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;"
    "UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;");
const QString kPiece7 = QStringLiteral(
    "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
    "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;");
const QString kPiece8 = QStringLiteral(
    "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;"
    "OptionalErrors=0;XaOpt=1");

QString build(const QString& database, const QString& host, const QString& port) {
    return kPiece1 + database + kPiece3 + host + kPiece5Port + port + kPiece5Rest + kPiece6 + kPiece7 + kPiece8;
}

} // namespace

// The plant's database server on the office network.
const QString kDefaultConnectionString =
    QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=vesk_erp;SERVER=192.168.10.5;PORT=5432;UID=sys;"
                   "PWD=wextlum;SSLmode=allow;"
                   "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;"
                   "Fetch=100;UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
                   "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;"
                   "Parse=0;ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;"
                   "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;"
                   "D6=-101;OptionalErrors=0;XaOpt=1");

QString assemble(const QString& database, const QString& server) {
    // "host:port" names a server on another port; anything else is the host as written.
    static const QRegularExpression hostPort(QStringLiteral("^([^:]+):(\\d{1,5})$"));
    const auto m = hostPort.match(server);
    if (m.hasMatch())
        return build(database, m.captured(1), m.captured(2));
    return build(database, server, QStringLiteral("5432"));
}

QString forCommandLine(const QStringList& args) {
    // value() gives an empty string for a missing argument, so no arguments at all mean the
    // built-in string.
    const QString database = args.value(0);
    const QString server = args.value(1);
    // Without a server, a database given as argument 1 is ignored as well.
    if (!server.isEmpty())
        return assemble(database, server);
    return kDefaultConnectionString;
}

ConnectionParams parse(const QString& connectionString) {
    ConnectionParams p;
    // Empty pieces from doubled or trailing semicolons are dropped, and pieces without '=' are
    // skipped.
    for (const QString& pair : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Keys match case-insensitively after trimming; values keep their spaces, and a key given
        // twice keeps its last value.
        const QString key = pair.left(eq).trimmed().toUpper();
        const QString value = pair.mid(eq + 1);
        if (key == QLatin1String("SERVER"))
            p.host = value;
        else if (key == QLatin1String("PORT"))
            p.port = value.toInt();
        else if (key == QLatin1String("DATABASE"))
            p.database = value;
        else if (key == QLatin1String("UID"))
            p.user = value;
        else if (key == QLatin1String("PWD"))
            p.password = value;
        else if (key == QLatin1String("SSLMODE"))
            p.sslMode = value;
    }
    // Fields whose keys are absent keep their initial values, and keys other than these six are
    // ignored.
    return p;
}

} // namespace Connection
