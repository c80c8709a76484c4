#pragma once

#include "db/Dataset.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FormBase.h"
#include "ui/Guard.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

class Dataset;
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
    bool showAndClearFilter = false;  // filter box shown and emptied (the filter goes off)
    std::function<void()> beforeShow; // the launcher's other settings, after the above
    std::function<void()> afterOpen;  // once the query is open (positioning on a row)
    // After the list returns:
    bool chooseNotDefaultAfter = false;
    bool hideFilterAfter = false;
    std::function<void()> afterReturn; // before the list's query is closed
    bool closeAfter = true;            // false: the caller reads on in the open query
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
    // The bar's buttons, captioned "Добавить", "Изменить", "Удалить", "Выход" as most lists
    // have them; "Выход" (Button4) closes the list as cancelled, and Esc does the same.
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

    Dataset& listDataset() const { return m_dataset; }

    // Opens the list as `how` says, from the window `caller` (whose activation then runs
    // again) or, with no caller, on its own; returns the list's result code.
    int launch(FormBase* caller, const ListLaunch& how);

    // Filter (Edit1Change): an empty box shows every row; otherwise only the rows whose
    // field begins with (or contains) the text, in any letter case. Works on the rows
    // already fetched; nothing is asked of the database.
    void Edit1Change();

    // A condition that holds under whatever is typed into the filter box (the group picker
    // never offers groups not in use); applied at once. An empty one lifts it.
    void setStandingFilter(Dataset::Filter condition);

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
    void setListButtons(QPushButton* add, QPushButton* choose, QPushButton* remove,
                        QPushButton* designedDefault);
    void setFilterRule(QString field, FilterMatch match, FilterKeys keys, bool trimmedEmptyIsOff = false);
    // Lays the window out: the grid, and under it a bar of `left` widgets, a gap, `right`.
    void layOut(const QList<QWidget*>& left, const QList<QWidget*>& right);
    // The usual list: Button1 adds (the default as designed), Button2 changes or chooses (so
    // does a double-click on the grid), Button3 deletes; the bar reads "Добавить",
    // "Изменить", "Удалить", the filter box, and "Выход" on the right.
    template <class W>
    void useStandardBar(W* window, void (W::*add)(), void (W::*choose)(), void (W::*remove)()) {
        setListButtons(Button1, Button2, Button3, Button1);
        layOut({Button1, Button2, Button3, Edit1}, {Button4});
        connectGuarded(Button1, &QPushButton::clicked, window, add);
        connectGuarded(Button2, &QPushButton::clicked, window, choose);
        connectGuarded(Button3, &QPushButton::clicked, window, remove);
        connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, window, choose);
    }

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

    // The settings every list's menu launcher makes: mode 0, "Изменить" not the default,
    // "Добавить" and "Удалить" shown, the filter box left as it is.
    static ListLaunch maintenanceLaunch();
    // The settings every picker launcher makes: "Выбрать" as the default, "Добавить" and
    // "Удалить" hidden, the filter box shown and emptied. Each list adds its own.
    static ListLaunch pickerLaunch(int tag);

    // Where the picker that is open hands its choice.
    void setPickTarget(PickTarget target) { m_target = target; }
    // Hands a chosen row back (its name into the asking window's box, its key into its
    // member) and closes the list with OK.
    void handBack(const QString& name, qint64 id);

private:
    bool filterKey(class QKeyEvent* key);

    Dataset& m_dataset;
    PickTarget m_target;
    Dataset::Filter m_standing;
    QPushButton* m_add = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_designedDefault = nullptr;
    QString m_filterField;
    FilterMatch m_match = FilterMatch::Prefix;
    FilterKeys m_keys = FilterKeys::AllKeys;
    bool m_trimmedEmptyIsOff = false;
};
