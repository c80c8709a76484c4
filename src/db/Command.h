#pragma once

#include <QSqlDatabase>
#include <QVariant>

class QSqlQuery;
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A statement run without a result set (insert, update, delete). The caller sets
// the text just before running it; named parameters are bound, never pasted.
class Command {
public:
    explicit Command(QString connectionName, QStringList sql = {});
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Every command of the program while it lives (the statement check of the tests).
    static QList<Command*> all();

    void setSql(const QString& text) { m_sql = QStringList{text}; }
    void setSqlLines(const QStringList& lines) { m_sql = lines; }
    QString sql() const { return m_sql.join(QLatin1Char('\n')); }

    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }
    QVariant param(const QString& name) const { return m_params.value(name); }
    // Replaces every bound value: a shared command keeps nothing from its previous caller.
    void setParams(const QVariantMap& params) { m_params = params; }

    // Runs the statement; returns the number of rows it touched. Throws DbError.
    int execute();
    // Runs a statement that hands back one value ("... returning id"): its first column of
    // the first row, invalid when there is none. Throws DbError.
    QVariant executeScalar();

private:
    void run(QSqlQuery& query);

    QString m_connectionName;
    QStringList m_sql;
    QVariantMap m_params;
};
