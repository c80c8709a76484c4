#pragma once

#include "ui/DatasetModel.h"

#include <QTableView>

// A read-only grid whose selected row is its dataset's current record, and the other way
// round: moving the dataset moves the selection.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Shows another data source (the grid keeps no rows of its own).
    void setSource(DatasetModel* source);
    DatasetModel* source() const { return m_source; }
    // Shows or hides a column of the source until set otherwise (re-reading keeps it so).
    void setColumnShown(int column, bool shown);

private:
    void applyColumns();
    void followDataset(int recNo);

    DatasetModel* m_source = nullptr;
    QMetaObject::Connection m_resetConn;
    QMetaObject::Connection m_currentConn;
    QMetaObject::Connection m_selectionConn;
    bool m_syncing = false;
};
