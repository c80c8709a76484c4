/*
 * A reusable list dialog: a grid over one dataset, a filter box and a button bar, which subclasses
 * configure through setListButtons, setFilterRule and layOut. launch applies the ListLaunch
 * options that are set, opens the dataset, shows the dialog modally through the caller or
 * Messages, and then undoes what the options ask. Typing in the filter box installs a row filter
 * on the dataset that also honours any standing condition. The event filter on the box lets Up and
 * Down move the current row while the box keeps focus.
 */
#include "ui/ListWindow.h"

#include "db/Dataset.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The text of a field as the list shows it (fixed-width names come padded with blanks).
QString shownText(const QVariant& v) {
    // Filtering compares against the same text the model produces for display, not against the raw
    // field value.
    return DatasetModel::displayText(v, -1);
}

} // namespace

ListWindow::ListWindow(Dataset& dataset, QVector<GridColumn> columns, QWidget* parent)
    : FormBase(parent), m_dataset(dataset) {
    setDialogFrame();
    // The columns are moved into the model; the grid sees the dataset only through that model.
    DataSource1 = new DatasetModel(dataset, std::move(columns), this);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSource(DataSource1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Поиск"));
    Edit1->setPlaceholderText(QStringLiteral("Поиск"));
    Edit1->setToolTip(QStringLiteral("Первые буквы; стрелки вверх и вниз двигают список"));
    Edit1->setMaxLength(254);
    // Key presses in Edit1 reach eventFilter before the box handles them; that is how Up and Down
    // move the list.
    Edit1->installEventFilter(this);
    // Every text change reruns Edit1Change, including the one caused by clear() in launch.
    connectGuarded(Edit1, &QLineEdit::textChanged, this, &ListWindow::Edit1Change);

    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));
    // Button4 rejects, so launch returns QDialog::Rejected for it.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

ListLaunch ListWindow::maintenanceLaunch() {
    ListLaunch how;
    how.tag = 0;
    how.chooseCaption = QStringLiteral("Изменить");
    // Applied through setChooseDefault(false), which hands Enter back to the designed default
    // button.
    how.chooseDefault = false;
    how.addVisible = true;
    how.deleteVisible = true;
    return how;
}

ListLaunch ListWindow::pickerLaunch(int tag) {
    ListLaunch how;
    how.tag = tag;
    how.chooseCaption = QStringLiteral("Выбрать");
    how.chooseDefault = true;
    how.addVisible = false;
    how.deleteVisible = false;
    // Only pickers empty the box; a maintenance opening leaves whatever filter the last opening
    // left.
    how.showAndClearFilter = true;
    return how;
}

void ListWindow::handBack(const QString& name, qint64 id) {
    if (m_target.nameBox) m_target.nameBox->setText(name);
    if (m_target.id) *m_target.id = int(id);
    // Accepted becomes the result that launch returns to the picker's launcher.
    done(QDialog::Accepted);
}

void ListWindow::setListButtons(QPushButton* add, QPushButton* choose, QPushButton* remove,
                                QPushButton* designedDefault) {
    m_add = add;
    m_choose = choose;
    m_remove = remove;
    m_designedDefault = designedDefault;
    // Only the designed default is marked here; the choose button is switched later by
    // setChooseDefault.
    if (m_designedDefault) m_designedDefault->setDefault(true);
}

void ListWindow::setFilterRule(QString field, FilterMatch match, FilterKeys keys, bool trimmedEmptyIsOff) {
    m_filterField = std::move(field);
    m_match = match;
    m_keys = keys;
    m_trimmedEmptyIsOff = trimmedEmptyIsOff;
}

void ListWindow::layOut(const QList<QWidget*>& left, const QList<QWidget*>& right) {
    auto* bar = new QHBoxLayout;
    for (QWidget* w : left)
        bar->addWidget(w);
    bar->addStretch();
    for (QWidget* w : right)
        bar->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bar);
}

int ListWindow::launch(FormBase* caller, const ListLaunch& how) {
    Tag = how.tag;
    // Each optional is applied only when it holds a value, and button settings are skipped when
    // setListButtons gave no button.
    if (m_choose) {
        if (how.chooseCaption) {
            m_choose->setText(*how.chooseCaption);
            m_choose->setAccessibleName(*how.chooseCaption);
        }
        if (how.chooseVisible) m_choose->setVisible(*how.chooseVisible);
        if (how.chooseDefault) setChooseDefault(*how.chooseDefault);
    }
    if (m_add && how.addVisible) m_add->setVisible(*how.addVisible);
    if (m_remove && how.deleteVisible) m_remove->setVisible(*how.deleteVisible);
    if (how.showAndClearFilter) {
        Edit1->setVisible(true);
        // Clearing fires textChanged and so Edit1Change, which drops the typed filter (back to the
        // standing condition, if any) before the query opens.
        Edit1->clear();
    }
    if (how.beforeShow) how.beforeShow();

    // The query opens only after every setting and beforeShow have run; afterOpen then has rows to
    // position on.
    m_dataset.open();
    if (how.afterOpen) how.afterOpen();
    // Without a caller the dialog goes through Messages::execModal, so an installed sink decides
    // the result code.
    const int result = caller ? caller->showChild(this) : Messages::execModal(this);

    if (how.chooseNotDefaultAfter) setChooseDefault(false);
    if (how.hideFilterAfter) Edit1->setVisible(false);
    if (how.afterReturn) how.afterReturn();
    // closeAfter defaults to true; afterReturn runs before this, while the rows can still be read.
    if (how.closeAfter) m_dataset.close();
    return result;
}

void ListWindow::setChooseDefault(bool on) {
    if (!m_choose) return;
    if (on) {
        m_choose->setDefault(true);
    } else {
        m_choose->setDefault(false);
        // Switching the choose button off as default gives Enter back to the designed default,
        // unless both are the same button.
        if (m_designedDefault && m_designedDefault != m_choose) m_designedDefault->setDefault(true);
    }
}

void ListWindow::Edit1Change() {
    const QString text = Edit1->text();
    // With trimmedEmptyIsOff, "   " counts as empty and lifts the filter; otherwise blanks are
    // matched literally.
    const bool off = m_trimmedEmptyIsOff ? text.trimmed().isEmpty() : text.isEmpty();
    if (off) {
        if (m_standing) {
            // An empty box falls back to the standing condition rather than to no filter at all.
            m_dataset.setFilter(m_standing);
            m_dataset.setFiltered(true);
        } else {
            m_dataset.setFiltered(false);
        }
        return;
    }
    const QString field = m_filterField;
    const bool prefix = m_match == FilterMatch::Prefix;
    // The lambda captures copies, so it does not read this window's members when the dataset calls
    // it.
    const Dataset::Filter standing = m_standing;
    m_dataset.setFilter([field, text, prefix, standing](const DatasetRow& row) {
        if (standing && !standing(row)) return false;
        const QString shown = shownText(row.value(field));
        // Example: text "ст" in Prefix mode matches "Станок"; in Contains mode it also matches
        // "Пост". Both ignore letter case.
        return prefix ? shown.startsWith(text, Qt::CaseInsensitive)
                      : shown.contains(text, Qt::CaseInsensitive);
    });
    m_dataset.setFiltered(true);
}

void ListWindow::setStandingFilter(Dataset::Filter condition) {
    // Installs the condition alone, replacing any typed filter until the next text change; an
    // empty condition turns filtering off entirely.
    m_standing = std::move(condition);
    if (m_standing) {
        m_dataset.setFilter(m_standing);
        m_dataset.setFiltered(true);
    } else {
        m_dataset.setFiltered(false);
    }
}

bool ListWindow::hasCurrentRow() const {
    // A closed or empty dataset has no current row.
    return m_dataset.isOpen() && !m_dataset.isEmpty();
}

qint64 ListWindow::currentId(const QString& field) const {
    return hasCurrentRow() ? m_dataset.value(field).toLongLong() : 0;
}

void ListWindow::reopenAt(int recNo) {
    m_dataset.close();
    m_dataset.open();
    // A recNo of 0 or less, or an empty result, leaves the row where open put it.
    if (!m_dataset.isEmpty() && recNo > 0) m_dataset.setRecNo(recNo);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in Edit1 go to filterKey; every other event is passed on unchanged.
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QKeyEvent*>(event));
    return FormBase::eventFilter(watched, event);
}

bool ListWindow::filterKey(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
        // Returning true swallows the key, so the box's own cursor does not move.
        m_dataset.prior();
        return true;
    case Qt::Key_Down:
        m_dataset.next();
        return true;
    default:
        break;
    }
    // In RowKeysOnly mode only Up and Down are taken; every other key reaches the box.
    if (m_keys == FilterKeys::RowKeysOnly) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
        // Returning false lets these keys reach the box or the dialog (Enter, Esc, focus changes,
        // deleting back).
        return false;
    default:
        break;
    }
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
        key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll))
        return false;
    const QString text = key->text();
    // Keys that type a printable character go into the box; the rest (Left, Home, Delete and the
    // like) are swallowed.
    if (!text.isEmpty() && text.at(0).isPrint()) return false;
    return true;
}
