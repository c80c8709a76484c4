/*
 * Turns a dataset sorted by group into a grouped timesheet and shows it. GroupedModel builds its
 * row list on construction and on every dataset reset: for each run of equal group keys, a title,
 * the group's lines and a footer. data() then answers by row kind, reading lines from the dataset
 * and summing footers when asked. GroupedGrid shows the model and, after every model reset,
 * applies hidden columns again and re-spans the title rows.
 */
#include "ui/GroupedGrid.h"

#include <QHeaderView>

GroupedModel::GroupedModel(Dataset& dataset, QVector<GridColumn> columns, Layout layout, QObject* parent)
    : QAbstractTableModel(parent), m_ds(dataset), m_columns(std::move(columns)), m_layout(std::move(layout)),
      m_titleColours(m_columns.size()) {
    connect(&m_ds, &Dataset::reset, this, [this] {
        beginResetModel();
        regroup();
        endResetModel();
    });
    // Groups are also built at once, so a model made over an already open dataset shows rows
    // without waiting for a reset.
    regroup();
}

void GroupedModel::regroup() {
    m_rows.clear();
    const int n = m_ds.recordCount();
    int start = 0;
    while (start < n) {
        const QVariant key = m_ds.valueAt(start, m_layout.groupKey);
        int end = start;
        while (end + 1 < n && m_ds.valueAt(end + 1, m_layout.groupKey) == key)
            ++end;
        m_rows.push_back({Kind::Title, -1, start, end});
        for (int line = start; line <= end; ++line)
            m_rows.push_back({Kind::Line, line, start, end});
        m_rows.push_back({Kind::Footer, -1, start, end});
        start = end + 1;
    }
}

double GroupedModel::footerSum(int row, int column) const {
    const Row& r = m_rows.value(row);
    double sum = 0;
    // An out-of-range row yields a default Row with bounds -1, so the loop does not run and the
    // sum is 0.
    for (int line = r.firstLine; line <= r.lastLine && line >= 0; ++line)
        sum += m_ds.valueAt(line, m_columns[column].field).toDouble();
    return sum;
}

void GroupedModel::setColumnColour(int column, const QColor& colour, const QColor& titleColour) {
    // Nothing is emitted only when both the column colour and the title colour are unchanged.
    if (m_columns[column].colour == colour && m_titleColours[column] == titleColour) return;
    m_columns[column].colour = colour;
    m_titleColours[column] = titleColour;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::ForegroundRole});
}

int GroupedModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GroupedModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GroupedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& r = m_rows[index.row()];
    const GridColumn& col = m_columns[index.column()];
    // Title and footer rows are bold in every column; line rows take a font only from a style.
    if (role == Qt::FontRole && r.kind != Kind::Line) {
        QFont f;
        f.setBold(true);
        return f;
    }
    // Title rows get a light grey background; footers keep the grid's own.
    if (role == Qt::BackgroundRole && r.kind == Kind::Title) return QColor(230, 230, 230);
    if (role == Qt::TextAlignmentRole)
        return int(r.kind == Kind::Title ? (Qt::AlignLeft | Qt::AlignVCenter) : col.alignment);
    if (r.kind == Kind::Line) {
        const QVariant v = m_ds.valueAt(r.line, col.field);
        if (role == Qt::DisplayRole)
            return col.format ? col.format(v) : DatasetModel::displayText(v, col.decimals);
        if (role == Qt::ForegroundRole) {
            QFont font;
            QColor colour;
            if (col.style) col.style(m_ds, r.line, font, colour);
            // A colour the style leaves invalid falls back to the column colour.
            if (!colour.isValid()) colour = col.colour;
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        if (role == Qt::FontRole && col.style) {
            QFont font;
            QColor colour;
            col.style(m_ds, r.line, font, colour);
            return font;
        }
        return {};
    }
    // Title and footer rows give only text; every other role falls back to the view's defaults.
    if (role != Qt::DisplayRole) return {};
    if (r.kind == Kind::Title)
        return index.column() == m_layout.footerLabelColumn
                   ? DatasetModel::displayText(m_ds.valueAt(r.firstLine, m_layout.groupTitle), -1).trimmed()
                   : QVariant();
    // Footers show the label in the label column and two-decimal sums in summed columns; the sums
    // are recomputed on each request, not cached.
    if (index.column() == m_layout.footerLabelColumn) return QStringLiteral("ИТОГО:");
    if (m_layout.summedColumns.contains(index.column()))
        return QString::number(footerSum(index.row(), index.column()), 'f', 2);
    return {};
}

QVariant GroupedModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title colour of its own wins over the column colour, so a column's title and values can
    // differ.
    const QColor colour = m_titleColours[section].isValid() ? m_titleColours[section] : m_columns[section].colour;
    return DatasetModel::titleData(m_columns[section].title, colour, role);
}

GroupedGrid::GroupedGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
}

void GroupedGrid::setSource(GroupedModel* model) {
    // Returns early only when both the remembered model and the view's model are already this one.
    if (model == m_model && model == this->model()) return;
    disconnect(m_resetConn);
    m_model = model;
    setModel(model);
    if (model)
        m_resetConn = connect(model, &QAbstractItemModel::modelReset, this, [this] {
            applyColumns();
            spanTitles();
        });
    applyColumns();
    spanTitles();
}

void GroupedGrid::spanTitles() {
    // Old spans are cleared first, since title rows move when the groups change.
    clearSpans();
    if (!m_model) return;
    const int from = m_model->titleColumn();
    // With 40 columns and titles in column 0, each title spans all 40; fewer than 2 columns from
    // there need no span.
    const int across = m_model->columnCount() - from;
    if (across < 2) return;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->kindOf(row) == GroupedModel::Kind::Title) setSpan(row, from, 1, across);
}

void GroupedGrid::setColumnShown(int column, bool shown) {
    if (!m_model) return;
    m_model->setColumnVisible(column, shown);
    applyColumns();
}

void GroupedGrid::applyColumns() {
    if (!m_model) return;
    for (int i = 0; i < m_model->columns().size(); ++i)
        setColumnHidden(i, !m_model->columns()[i].visible);
}
