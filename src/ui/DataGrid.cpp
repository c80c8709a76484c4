/*
 * Keeps a read-only grid's selected row and its dataset's current record in step. setSource wires
 * three connections: the dataset's reset re-applies column visibility, its currentChanged moves
 * the selection through followDataset, and the selection model's currentRowChanged sets the
 * dataset's record number. The m_syncing flag is shared by both directions, so an update from one
 * side does not echo back through the other.
 */
#include "ui/DataGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setWordWrap(false);
}

void DataGrid::setSource(DatasetModel* source) {
    if (source == m_source) return;
    // All three old connections are dropped before switching, null source included, so the grid
    // never follows a dataset it no longer shows.
    disconnect(m_resetConn);
    disconnect(m_currentConn);
    disconnect(m_selectionConn);
    m_source = source;
    setModel(source);
    if (!source) return;
    Dataset* ds = &source->dataset();
    m_resetConn = connect(ds, &Dataset::reset, this, [this] { applyColumns(); });
    m_currentConn = connect(ds, &Dataset::currentChanged, this, [this](int recNo) { followDataset(recNo); });
    m_selectionConn = connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                              [this](const QModelIndex& current) {
                                  if (m_syncing || !current.isValid() || !m_source) return;
                                  m_syncing = true;
                                  // Record numbers are 1-based: grid row 0 is record 1.
                                  m_source->dataset().setRecNo(current.row() + 1);
                                  m_syncing = false;
                              });
    applyColumns();
    // The selection starts on the dataset's current record without waiting for the dataset to
    // move.
    followDataset(ds->recNo());
}

void DataGrid::setColumnShown(int column, bool shown) {
    if (!m_source) return;
    m_source->setColumnVisible(column, shown);
    applyColumns();
}

void DataGrid::applyColumns() {
    if (!m_source) return;
    const auto& cols = m_source->columns();
    for (int i = 0; i < cols.size(); ++i)
        setColumnHidden(i, !cols[i].visible);
}

void DataGrid::followDataset(int recNo) {
    if (m_syncing || !m_source || !selectionModel()) return;
    m_syncing = true;
    // A record number of 0 or less means no current record and clears the selection; record 5
    // selects row 4 and scrolls it into view.
    if (recNo > 0) {
        const QModelIndex idx = m_source->index(recNo - 1, 0);
        selectionModel()->setCurrentIndex(idx,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    } else {
        selectionModel()->clearSelection();
    }
    m_syncing = false;
}
