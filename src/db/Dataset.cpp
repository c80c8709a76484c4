/*
 * Runs a query on a named connection and copies its whole result into memory, then offers a cursor
 * over the rows that pass an optional filter. m_visible maps cursor positions to row indexes;
 * m_current is the zero-based position, and recNo counts from 1. A statement with parameters keeps
 * a prepared query and reuses it while the text is unchanged. Content changes emit reset and
 * cursor moves emit currentChanged.
 */
#include "db/Dataset.h"

#include "db/DbError.h"
#include "db/LiveSet.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// The index is a stored-row index, not a visible position, so a filter sees every row; an unknown
// field gives an invalid value.
QVariant DatasetRow::value(const QString& field) const {
    const int col = m_ds.fieldIndex(field);
    return col < 0 ? QVariant() : m_ds.m_rows[m_index][col];
}

namespace {

LiveSet<Dataset>& live() {
    static LiveSet<Dataset> datasets;
    return datasets;
}

} // namespace

Dataset::Dataset(QString connectionName, QStringList sql, QObject* parent)
    : QObject(parent), m_connectionName(std::move(connectionName)), m_sql(std::move(sql)) {
    live().add(this);
}

Dataset::~Dataset() {
    live().remove(this);
}

QList<Dataset*> Dataset::all() {
    return live().all();
}

// Drops the prepared queries of every dataset on that connection; each prepares again on its next
// open.
void Dataset::forgetPreparedOn(const QString& connectionName) {
    for (Dataset* ds : all())
        if (ds->m_connectionName == connectionName) ds->m_prepared.reset();
}

void Dataset::setSqlLines(const QStringList& lines) {
    m_sql = lines;
}

void Dataset::open() {
    // Closing first means a failure below leaves the dataset closed and empty.
    close();
    const QString text = sql();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery plain(db);
    QSqlQuery* query = &plain;
    bool ok;
    if (m_params.isEmpty()) {
        plain.setForwardOnly(true);
        ok = plain.exec(text);
    } else {
        // A stored statement is prepared once and re-run with new values on every open.
        if (!m_prepared || m_preparedText != text) {
            m_prepared = std::make_unique<QSqlQuery>(db);
            m_prepared->setForwardOnly(true);
            m_preparedText = text;
            if (!m_prepared->prepare(text)) {
                const QString err = m_prepared->lastError().text();
                m_prepared.reset();
                throw DbError(err, text);
            }
        }
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            m_prepared->bindValue(QLatin1Char(':') + it.key(), it.value());
        query = m_prepared.get();
        ok = query->exec();
    }
    if (!ok) {
        const QString err = query->lastError().text();
        m_prepared.reset();
        throw DbError(err, text);
    }

    const QSqlRecord rec = query->record();
    const int n = rec.count();
    m_fieldNames.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < n; ++i)
        m_fieldNames << rec.fieldName(i);
    // Where two columns share a name, reading by name finds the first of them.
    for (int i = n - 1; i >= 0; --i)
        m_fieldIndex.insert(rec.fieldName(i).toLower(), i);
    while (query->next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = query->value(i);
        m_rows.push_back(std::move(row));
    }
    query->finish();
    m_open = true;
    // Builds the visible rows and puts the cursor on the first, with eof set when none passes.
    refilter();
}

void Dataset::close() {
    // An already closed, empty dataset emits nothing.
    if (!m_open && m_rows.isEmpty())
        return;
    m_open = false;
    m_rows.clear();
    m_visible.clear();
    m_current = 0;
    m_eof = true;
    emit reset();
    emit currentChanged(0);
}

void Dataset::release() {
    close();
    m_prepared.reset();
    m_preparedText.clear();
}

void Dataset::rebuildVisible() {
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_filtered || !m_filter || m_filter(DatasetRow(*this, i)))
            m_visible.push_back(i);
}

void Dataset::refilter() {
    rebuildVisible();
    m_current = 0;
    m_eof = m_visible.isEmpty();
    emit reset();
    emit currentChanged(recNo());
}

void Dataset::setRecNo(int recNo) {
    if (m_visible.isEmpty())
        return;
    // For example, with 5 visible rows recNo 9 gives index 4 and recNo 0 gives index 0. eof is
    // cleared even when the position does not change.
    const int idx = std::clamp(recNo, 1, int(m_visible.size())) - 1;
    m_eof = false;
    if (idx == m_current)
        return;
    m_current = idx;
    emit currentChanged(this->recNo());
}

void Dataset::next() {
    // At the last row only eof is set. Otherwise m_current + 2 is the one-based number of the next
    // row; for example, position 0 gives recNo 2, which is index 1.
    if (m_current + 1 >= m_visible.size()) {
        m_eof = true;
        return;
    }
    setRecNo(m_current + 2);
}

void Dataset::prior() {
    // m_current as a one-based number is the row before; at the first row nothing changes, eof
    // included.
    if (m_current > 0)
        setRecNo(m_current);
}

bool Dataset::locate(const QString& field, const QVariant& value) {
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    for (int i = 0; i < m_visible.size(); ++i) {
        const QVariant& v = m_rows[m_visible[i]][col];
        // Matches equal values, or a non-null cell whose text equals the value's; for example, int
        // 5 matches "5". Only visible rows are searched, and the first match wins.
        if (v == value || (!v.isNull() && v.toString() == value.toString())) {
            setRecNo(i + 1);
            return true;
        }
    }
    return false;
}

int Dataset::fieldIndex(const QString& field) const {
    return m_fieldIndex.value(field.toLower(), -1);
}

QVariant Dataset::value(const QString& field) const {
    if (m_visible.isEmpty())
        return {};
    return valueAt(m_current, field);
}

QVariant Dataset::valueAt(int row, const QString& field) const {
    return valueAt(row, fieldIndex(field));
}

QVariant Dataset::valueAt(int row, int col) const {
    if (row < 0 || row >= m_visible.size() || col < 0)
        return {};
    return m_rows[m_visible[row]][col];
}

void Dataset::setFilter(Filter filter) {
    m_filter = std::move(filter);
    // Rows are refiltered at once only while filtering is on and the dataset is open.
    if (m_filtered && m_open)
        refilter();
}

void Dataset::setFiltered(bool on) {
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_open)
        refilter();
}
