/*
 * Keeps a one-row register of the newest build that ran against the database. checkBuildRegister
 * reads the register's first row and compares its (date, time) pair with this workstation's stamp.
 * When this build is newer it writes the stamp there, then returns the installation's decimal
 * delimiter and whether this client is the older one.
 */
#include "app/BuildGate.h"

#include "db/Command.h"
#include "db/Dataset.h"
#include "db/Unit6.h"

BuildGateResult checkBuildRegister(const BuildStamp& client) {
    // The register row is addressed by its physical row id: the table has no key of its own.
    Dataset ver(QLatin1String(TDataModule6::kConnectionName),
                {QStringLiteral("select ctid::text as row_id, d, t, delim from accounts_dep.ver")});
    ver.open();
    ver.first();

    BuildGateResult result;
    result.delimiter = ver.value(QStringLiteral("delim")).toString();

    int d = ver.value(QStringLiteral("d")).toInt();
    int t = ver.value(QStringLiteral("t")).toInt();
    // Date first, then time: register 20210305/32850 and client 20210305/40000 leads to a write.
    if (d < client.date || (d == client.date && t < client.time)) {
        Command post(QLatin1String(TDataModule6::kConnectionName));
        // Only a register with no row gets an insert; otherwise the row just read is updated
        // through its row id.
        if (ver.isEmpty()) {
            post.setSql(QStringLiteral("insert into accounts_dep.ver(d, t) values(:d, :t)"));
        } else {
            post.setSql(QStringLiteral("update accounts_dep.ver set d=:d, t=:t where ctid=cast(:row_id as tid)"));
            post.setParam(QStringLiteral("row_id"), ver.value(QStringLiteral("row_id")).toString());
        }
        post.setParam(QStringLiteral("d"), client.date);
        post.setParam(QStringLiteral("t"), client.time);
        post.execute();
        d = client.date;
        t = client.time;
    }
    // After a write, d and t equal the client's stamp, so this is true only when the register held
    // a strictly newer build; an equal stamp does not count as older.
    result.olderClient = client.date < d || (client.date == d && client.time < t);
    ver.close();
    return result;
}
