#pragma once

#include "ui/DatasetModel.h"
#include "ui/FormBase.h"

#include <functional>
#include <optional>

class DataGrid;
class Dataset;
class QLineEdit;
class QPushButton;
class QWidget;

// Where a picker puts its choice in the window that asked for it: the name into a box of
// that window and the key into one of its members.
struct PickTarget {
    QLineEdit* nameBox = nullptr;
    int* id = nullptr;
};

// What a launcher sets before a list is shown and undoes after it returns. Whatever it
// leaves unset stays as the previous opening left it: the lists are made once and reused.
struct ListLaunch {
    int tag = 0;
    std::optional<QString> chooseCaption; // caption of the change-or-choose button
    std::optional<bool> chooseDefault;    // whether Enter presses it
    std::optional<bool> chooseVisible;
    std::optional<bool> addVisible;
    std::optional<bool> deleteVisible;
    bool showAndClearFilter = false;      // filter box shown and emptied (the filter goes off)
    std::function<void()> beforeShow;     // the launcher's other settings, after the above
    // After the list returns:
    bool chooseNotDefaultAfter = false;
    bool hideFilterAfter = false;
    std::function<void()> afterReturn;    // before the list's query is closed
};

// A reference list that doubles as a picker (workers, products, operation types, prices,
// nomenclature groups): a grid over one query, buttons to add, change and delete, a filter
// box whose Up and Down keys walk the list, and the mode (Tag) that its launcher sets.
// A launcher opens the query, shows the list modally and closes the query afterwards.
class ListWindow : public FormBase {
    Q_OBJECT
public:
    DataGrid* DBGrid1 = nullptr;
    DatasetModel* DataSource1 = nullptr;
    QLineEdit* Edit1 = nullptr; // filter box

    Dataset& listDataset() const { return m_dataset; }

    // Opens the list as `how` says, from the window `caller` (whose activation then runs
    // again) or, with no caller, on its own; returns the list's result code.
    int launch(FormBase* caller, const ListLaunch& how);

    // Filter (Edit1Change): an empty box shows every row; otherwise only the rows whose
    // field begins with (or contains) the text, in any letter case. Works on the rows
    // already fetched; nothing is asked of the database.
    void Edit1Change();

protected:
    enum class FilterMatch { Prefix, Contains };
    // Which keys the filter box keeps for itself. Up and Down always move the list.
    // RowKeysOnly: every other key works as usual in the box. AllKeys: every other key-down
    // is swallowed too (Left, Right, Home, End, Delete do nothing), while typed characters,
    // Backspace, the clipboard keys and the dialog's own keys (Enter, Esc, Tab) still work.
    enum class FilterKeys { RowKeysOnly, AllKeys };

    ListWindow(Dataset& dataset, QVector<GridColumn> columns, QWidget* parent = nullptr);

    // The buttons with a part in the launchers: add, change-or-choose, delete, and the one
    // that is the default as designed (Enter presses it when choosing is not the default).
    void setListButtons(QPushButton* add, QPushButton* choose, QPushButton* remove, QPushButton* designedDefault);
    void setFilterRule(QString field, FilterMatch match, FilterKeys keys, bool trimmedEmptyIsOff = false);
    // Lays the window out: the grid, and under it a bar of `left` widgets, a gap, `right`.
    void layOut(const QList<QWidget*>& left, const QList<QWidget*>& right);

    // Runs when the change-or-choose button (or a double-click) is used; the list then has a
    // current row. What a choice hands back, and where, is the subclass's.
    QPushButton* chooseButton() const { return m_choose; }
    // Whether the list has a current row to change, choose or delete.
    bool hasCurrentRow() const;
    // The current row's key (0 when none).
    qint64 currentId(const QString& field = QStringLiteral("id")) const;

    void setChooseDefault(bool on);
    // Closes and opens the list's query and goes back to row `recNo` (1-based; clamped).
    void reopenAt(int recNo);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Makes a button of the list with its caption as its accessible name.
    QPushButton* makeButton(const char* name, const QString& caption);

private:
    bool filterKey(class QKeyEvent* key);

    Dataset& m_dataset;
    QPushButton* m_add = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_designedDefault = nullptr;
    QString m_filterField;
    FilterMatch m_match = FilterMatch::Prefix;
    FilterKeys m_keys = FilterKeys::AllKeys;
    bool m_trimmedEmptyIsOff = false;
};
