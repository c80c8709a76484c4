/*
 * Presents a dataset's records as grid rows, one column per GridColumn. On each dataset reset,
 * field positions are looked up by name and cached by column, so data() reads values by index. The
 * static text helpers displayText and titleData are also used by the grouped timesheet model, so
 * both kinds of grid show values and titles alike.
 */
#include "ui/DatasetModel.h"

#include <QDate>
#include <QDateTime>

DatasetModel::DatasetModel(Dataset& dataset, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_ds(dataset), m_columns(std::move(columns)) {
    // The field indexes are rebuilt only on reset, between beginResetModel and endResetModel, so
    // the view never asks for a cell while the cache and the record count disagree; before the
    // first reset the cache is empty and data() passes field -1.
    connect(&m_ds, &Dataset::reset, this, [this] {
        beginResetModel();
        m_fieldIndexes.clear();
        for (const GridColumn& c : m_columns)
            m_fieldIndexes << m_ds.fieldIndex(c.field);
        endResetModel();
    });
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_ds.recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DatasetModel::displayText(const QVariant& v, int decimals) {
    // An unset or null value shows as an empty cell.
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight carries no time of day and shows as the date alone.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        if (decimals >= 0) return QString::number(v.toDouble(), 'f', decimals);
        // With no fixed decimals, 'g' with 15 significant digits drops trailing zeros: 2.5 shows
        // as 2.5, not 2.500000.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QString: {
        // Fixed-width names (operation types) come padded with blanks.
        const QString text = v.toString();
        // Only trailing blanks are cut; leading ones stay.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        return text.left(end);
    }
    default:
        // Other types get fixed decimals only when they convert to a number; anything else shows
        // its own text.
        if (decimals >= 0) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok) return QString::number(d, 'f', decimals);
        }
        return v.toString();
    }
}

QString DatasetModel::priceText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    QString text = QString::number(v.toDouble(), 'f', 3);
    // Three decimals, then at most one trailing zero chopped: 3 gives "3.000" and then "3.00",
    // while 1.125 stays "1.125".
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    return text;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    const GridColumn& col = m_columns[index.column()];
    // A column beyond the cached indexes gets field -1.
    const int field = m_fieldIndexes.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        if (col.format) return col.format(m_ds.valueAt(index.row(), field));
        return displayText(m_ds.valueAt(index.row(), field), col.decimals);
    case Qt::TextAlignmentRole:
        return int(col.alignment);
    case Qt::BackgroundRole:
        return col.background.isValid() ? QVariant(col.background) : QVariant();
    case Qt::FontRole:
    case Qt::ForegroundRole: {
        // Without a style function the font is left to the view, and only the column's fixed
        // colour applies.
        if (!col.style)
            return role == Qt::ForegroundRole && col.colour.isValid() ? QVariant(col.colour) : QVariant();
        QFont font;
        QColor colour;
        col.style(m_ds, index.row(), font, colour);
        if (role == Qt::FontRole) return font;
        // A colour the style leaves invalid falls back to the column's colour, so rows the style
        // does not mark keep the column colour.
        if (!colour.isValid()) colour = col.colour;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

void DatasetModel::setColumnColour(int column, const QColor& colour) {
    // An unchanged colour emits nothing; otherwise the title and every cell of the column are told
    // to repaint.
    if (m_columns[column].colour == colour) return;
    m_columns[column].colour = colour;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::ForegroundRole});
}

QVariant DatasetModel::titleData(const QString& title, const QColor& colour, int role) {
    switch (role) {
    case Qt::DisplayRole:
        return title;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole:
        return colour.isValid() ? QVariant(colour) : QVariant();
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return titleData(m_columns[section].title, m_columns[section].colour, role);
}
