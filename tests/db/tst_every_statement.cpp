// Every statement the program holds: the queries and commands of its windows and data module
// once they are made, the statement constants its units register, and the month rebuilds',
// prepared against a fresh database built from the installation's schema: a misspelt column or an ambiguous name is found here, before a
// user opens the window that runs it.
#include "db/Command.h"
#include "db/Dataset.h"
#include "db/Statements.h"
#include "db/Unit6.h"
#include "support/LoggedIn.h"
#include "timesheets/MonthRebuild.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class TestEveryStatement : public QObject {
    Q_OBJECT
private slots:
    void preparesAgainstTheSchema() {
        LoggedIn plant; // every window made, as at start-up
        QStringList statements;
        for (const Dataset* ds : Dataset::all())
            if (!ds->sql().trimmed().isEmpty()) statements << ds->sql();
        for (const Command* c : Command::all())
            if (!c->sql().trimmed().isEmpty()) statements << c->sql();
        statements << Statements::all();
        statements << MonthRebuild::expectedShiftRows() << MonthRebuild::expectedAuxiliaryRows();
        statements.removeDuplicates();
        QVERIFY2(statements.size() > 40, qPrintable(QString::number(statements.size())));

        QSqlDatabase db = QSqlDatabase::database(QLatin1String(TDataModule6::kConnectionName));
        {
            // Preparing is the server's own check: a statement naming a missing column fails.
            QSqlQuery wrong(db);
            QVERIFY(!wrong.prepare(QStringLiteral("select cena from accounts_dep.smena, accounts_dep.oper where id=:id")));
        }
        QStringList broken;
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            if (!q.prepare(sql)) broken << q.lastError().text() + QStringLiteral("\n  ") + sql.left(300);
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral("\n"))));
        qInfo("%lld statements prepared", qlonglong(statements.size()));
    }
};

QTEST_MAIN(TestEveryStatement)
#include "tst_every_statement.moc"
