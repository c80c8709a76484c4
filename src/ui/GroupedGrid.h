#pragma once

#include "ui/DatasetModel.h"

#include <QTableView>

// A timesheet grouped by nomenclature group: for each group a title line, its lines, and a
// bold footer "ИТОГО:" with the group's sums. The lines come from a dataset sorted so that a
// group's lines follow each other; a group is the run of lines with the same key (its id, so
// two groups of one name stay two groups).
class GroupedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Layout {
        QString groupKey;          // field telling the groups apart (group id)
        QString groupTitle;        // field shown on the group's title line (group name)
        int footerLabelColumn = 0; // column that reads "ИТОГО:" on the footer
        QList<int> summedColumns;  // columns whose group sums the footer shows (2 decimals)
    };

    GroupedModel(Dataset& dataset, QVector<GridColumn> columns, Layout layout, QObject* parent = nullptr);

    enum class Kind { Title, Line, Footer };
    Kind kindOf(int row) const { return m_rows.value(row).kind; }
    // The dataset row (0-based) of a line; -1 for titles and footers.
    int lineOf(int row) const { return m_rows.value(row).kind == Kind::Line ? m_rows[row].line : -1; }
    // The sum of a summed column over a group's lines (the footer's figure), by footer row.
    double footerSum(int row, int column) const;

    const QVector<GridColumn>& columns() const { return m_columns; }
    void setColumnVisible(int column, bool visible) { m_columns[column].visible = visible; }
    // Colours a column's lines and its title (a weekend day in red) until set otherwise; a title
    // colour of its own when given (a day past the month's end: title greyed, values unseen).
    // Invalid colours: the usual.
    void setColumnColour(int column, const QColor& colour, const QColor& titleColour = {});
    // The column a group's title line starts in (the footer's label column).
    int titleColumn() const { return m_layout.footerLabelColumn; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        Kind kind;
        int line = -1;      // dataset row of a line
        int firstLine = -1; // for titles and footers: the group's lines
        int lastLine = -1;
    };
    void regroup();

    Dataset& m_ds;
    QVector<GridColumn> m_columns;
    Layout m_layout;
    QVector<Row> m_rows;
    QVector<QColor> m_titleColours; // by column; invalid: the column's own colour
};

// The read-only grid showing a grouped timesheet; whole lines are selected.
class GroupedGrid : public QTableView {
    Q_OBJECT
public:
    explicit GroupedGrid(QWidget* parent = nullptr);
    void setSource(GroupedModel* model);
    GroupedModel* source() const { return m_model; }
    // Shows or hides a column until set otherwise.
    void setColumnShown(int column, bool shown);

private:
    void applyColumns();
    // A group's title runs across the grid from its column, so a long group name shows whole.
    void spanTitles();
    GroupedModel* m_model = nullptr;
    QMetaObject::Connection m_resetConn;
};
