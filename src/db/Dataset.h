#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

class QSqlQuery;
class Dataset;

// One fetched row seen through its dataset, so a filter can read fields by name.
class DatasetRow {
public:
    DatasetRow(const Dataset& ds, int index) : m_ds(ds), m_index(index) {}
    QVariant value(const QString& field) const;

private:
    const Dataset& m_ds;
    int m_index;
};

// A query whose whole result is fetched on open into a client-side snapshot that can be
// counted, browsed by 1-based record number, located in and filtered without asking the
// database again. Closing and opening again refreshes it.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Filter = std::function<bool(const DatasetRow&)>;

    explicit Dataset(QString connectionName, QStringList sql = {}, QObject* parent = nullptr);
    ~Dataset() override;

    void setSqlLines(const QStringList& lines);
    void setSql(const QString& text) { setSqlLines(QStringList{text}); }
    QString sql() const { return m_sql.join(QLatin1Char('\n')); }
    void clearSql() { setSqlLines({}); }

    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }
    QVariant param(const QString& name) const { return m_params.value(name); }
    // Forgets every value bound so far (a shared query about to get another statement).
    void clearParams() { m_params.clear(); }

    // Runs the statement and fetches every row; an open dataset is re-read. Throws DbError;
    // the dataset is then closed.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Closes and lets go of the statement prepared on the server (before the connection goes).
    void release();

    // Every dataset of the program while it lives (statement checks, connection renewal).
    static QList<Dataset*> all();
    // The connection was lost: each dataset on it forgets its prepared statement (the server
    // has no more of it) and prepares it again on its next open; fetched rows stay shown.
    static void forgetPreparedOn(const QString& connectionName);
    QString connectionName() const { return m_connectionName; }

    // Counts, positions and reads see only the rows the filter lets through (when it is on).
    int recordCount() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.isEmpty(); }
    int recNo() const { return m_visible.isEmpty() ? 0 : m_current + 1; }
    void setRecNo(int recNo);
    void first() { setRecNo(1); }
    void last() { setRecNo(recordCount()); }
    void next();
    void prior();
    bool eof() const { return m_eof; }

    // Moves to the first row whose field equals the value; false (and no move) when none does.
    bool locate(const QString& field, const QVariant& value);

    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString& field) const;
    bool hasField(const QString& field) const { return fieldIndex(field) >= 0; }
    // The current row's value; an invalid QVariant when the dataset is closed or empty.
    QVariant value(const QString& field) const;
    // The value of visible row `row` (0-based), as a grid sees it.
    QVariant valueAt(int row, const QString& field) const;
    QVariant valueAt(int row, int fieldIndex) const;

    void setFilter(Filter filter);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

signals:
    // The rows changed as a whole: opened, closed, re-filtered.
    void reset();
    // The current record moved; recNo is 1-based (0 when empty).
    void currentChanged(int recNo);

private:
    friend class DatasetRow;
    void rebuildVisible();
    // Applies the filter anew and puts the cursor on the first row.
    void refilter();

    QString m_connectionName;
    QStringList m_sql;
    QVariantMap m_params;
    std::unique_ptr<QSqlQuery> m_prepared;
    QString m_preparedText;

    bool m_open = false;
    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex; // lower-case name -> column
    QVector<QVector<QVariant>> m_rows;
    QVector<int> m_visible; // indexes into m_rows
    int m_current = 0;      // index into m_visible
    bool m_eof = true;
    Filter m_filter;
    bool m_filtered = false;
};
