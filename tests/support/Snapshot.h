#pragma once

#include "support/TestDatabase.h"

#include <QMap>
#include <QStringList>

// Every row of every plant table (accounts_dep and the ERP's cmn_* schemas) as text, to
// show what one action changed and that it changed nothing else.
struct Snapshot {
    QMap<QString, QStringList> rows; // table → its rows as text, sorted

    static Snapshot take(const TestDatabase& db) {
        Snapshot s;
        const QVariantList tables = db.column(QStringLiteral(
            "select schemaname || '.' || tablename from pg_tables "
            "where schemaname = 'accounts_dep' or schemaname like 'cmn\\_%' order by 1"));
        for (const QVariant& table : tables) {
            QStringList texts;
            for (const QVariant& row : db.column(QStringLiteral("select t::text from %1 t").arg(table.toString())))
                texts << row.toString();
            texts.sort();
            s.rows.insert(table.toString(), texts);
        }
        return s;
    }

    struct Change {
        QStringList added;
        QStringList removed;
    };
    // What differs from `before`, by table; tables alike are left out (a table gone shows
    // with all its rows removed).
    QMap<QString, Change> since(const Snapshot& before) const {
        QMap<QString, Change> out;
        QStringList tables = before.rows.keys() + rows.keys();
        tables.removeDuplicates();
        for (const QString& table : tables) {
            QStringList was = before.rows.value(table);
            QStringList now = rows.value(table);
            if (was == now && before.rows.contains(table) == rows.contains(table)) continue;
            Change c;
            for (const QString& r : now)
                if (!was.removeOne(r)) c.added << r;
            c.removed = was;
            if (!before.rows.contains(table) || !rows.contains(table)) c.removed << QStringLiteral("<table>");
            if (!c.added.isEmpty() || !c.removed.isEmpty()) out.insert(table, c);
        }
        return out;
    }
};
