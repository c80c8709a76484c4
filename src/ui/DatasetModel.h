#pragma once

#include "db/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QVector>

#include <functional>

// One column of a grid over a dataset: which field, under which title, how aligned.
struct GridColumn {
    QString field;
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    int decimals = -1; // fixed decimals for numbers; -1 shows them as they come
    // Optional text of a value, where fixed decimals do not say it ("#0.00#" prices).
    std::function<QString(const QVariant&)> format;
    // Optional per-cell look (font and text colour) from the row being drawn.
    std::function<void(const Dataset&, int row, QFont&, QColor&)> style;
    // Text colour of the title and of every cell (a weekend day in red); invalid: the usual.
    QColor colour;
    // Background of every cell (totals set apart); invalid: the grid's own.
    QColor background;
};

// Puts a dataset's rows into a grid: the window's "data source".
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset& dataset, QVector<GridColumn> columns, QObject* parent = nullptr);

    Dataset& dataset() const { return m_ds; }
    const QVector<GridColumn>& columns() const { return m_columns; }
    // Shows or hides a column for as long as it is so set (a picker hiding a column).
    void setColumnVisible(int column, bool visible) { m_columns[column].visible = visible; }
    // Colours a column's title and cells until set otherwise (invalid: the usual colour).
    void setColumnColour(int column, const QColor& colour);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows for a value (dates day first, numbers with the column's decimals).
    static QString displayText(const QVariant& value, int decimals);
    // A price as the office writes it: at least two decimals, a third only when there is one
    // ("#0.00#": 2.5 -> "2.50", 0.125 -> "0.125"); empty for no value.
    static QString priceText(const QVariant& value);
    // A column title as every grid of the program shows it: centred, bold, in `colour` when valid.
    static QVariant titleData(const QString& title, const QColor& colour, int role);

private:
    Dataset& m_ds;
    QVector<GridColumn> m_columns;
    QVector<int> m_fieldIndexes;
};
