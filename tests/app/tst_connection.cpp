// The connection string from the command line, and what happens when the database is not there.
#include "app/Connection.h"
#include "app/Startup.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "support/FakeMessages.h"

#include <QTest>

namespace {
// The part after the port that every assembled connection string ends with; expected() builds the
// part before it from the database, server and port.
const QString kTail = QStringLiteral(
    ";UID=sys;PWD=wextlum;SSLmode=allow;"
    "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;"
    "UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
    "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
    "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;"
    "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;"
    "OptionalErrors=0;XaOpt=1");

// Port 5432 is what an assembled string carries when the server argument names no port.
QString expected(const QString& db, const QString& server, const QString& port = QStringLiteral("5432")) {
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + db + QStringLiteral(";SERVER=") + server +
           QStringLiteral(";PORT=") + port + kTail;
}
} // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("connectionString");
        QTest::newRow("no arguments: built-in default") << QStringList{} << Connection::kDefaultConnectionString;
        // With fewer than two arguments the built-in default string is used, whatever the database
        // argument says.
        QTest::newRow("database only: built-in default")
            << QStringList{"otherdb"} << Connection::kDefaultConnectionString;
        QTest::newRow("database and server") << QStringList{"plant2", "10.1.2.3"} << expected("plant2", "10.1.2.3");
        // An empty database name is still assembled when a server is given.
        QTest::newRow("server only: empty database") << QStringList{"", "dbhost"} << expected("", "dbhost");
        // "host:port" is split into SERVER and PORT.
        QTest::newRow("server with its port") << QStringList{"x", "127.0.0.1:5499"}
                                              << expected("x", "127.0.0.1", "5499");
        // An empty server also falls back to the built-in default.
        QTest::newRow("empty server: default") << QStringList{"x", ""} << Connection::kDefaultConnectionString;
        // Blanks inside a name are neither trimmed nor quoted.
        QTest::newRow("blank inside name kept") << QStringList{"my db", "srv"} << expected("my db", "srv");
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QTEST(Connection::forCommandLine(args), "connectionString");
    }

    void defaultIsTheAssembledFormOnTheLan() {
        const ConnectionParams p = Connection::parse(Connection::kDefaultConnectionString);
        // The default string must equal what assembly would produce for its own host, so parse and
        // assemble agree on it.
        QCOMPARE(Connection::kDefaultConnectionString, expected("vesk_erp", p.host));
        QVERIFY(QStringLiteral("192.168.") == p.host.left(8));
        // No trailing ";" after the last setting.
        QVERIFY(!Connection::kDefaultConnectionString.endsWith(QLatin1Char(';')));
    }

    void parsedIntoClientSettings() {
        // parse reads host, port, database, user, password and SSL mode back out of an assembled
        // string.
        const ConnectionParams p = Connection::parse(Connection::assemble("plant", "127.0.0.1:6000"));
        QCOMPARE(p.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(p.port, 6000);
        QCOMPARE(p.database, QStringLiteral("plant"));
        QCOMPARE(p.user, QStringLiteral("sys"));
        QCOMPARE(p.password, QStringLiteral("wextlum"));
        QCOMPARE(p.sslMode, QStringLiteral("allow"));
        QCOMPARE(Connection::parse(Connection::assemble("plant", "dbhost")).port, 5432);
    }

    void unreachableServerEndsWithOneMessage() {
        FakeMessages user;
        // Clears any termination request left by an earlier test.
        Termination::reset();
        // Port 1 on loopback: nothing listens there, the attempt is refused at once.
        const int rc = Startup::run({QStringLiteral("vesk_erp"), QStringLiteral("127.0.0.1:1")});
        // A failed connection still returns 0, shows exactly one error box, requests termination,
        // leaves Form23 null and shows no modal window.
        QCOMPARE(rc, 0);
        QCOMPARE(user.shown.size(), 1);
        QCOMPARE(user.shown[0].text, QStringLiteral("Подключение к БД отсутсвует!!!"));
        QCOMPARE(user.shown[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(int(user.shown[0].icon), int(Messages::Icon::Error));
        QVERIFY(Termination::requested());
        QVERIFY(Form23 == nullptr);
        QVERIFY(user.modals.isEmpty());
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
