/*
 * Edits one shift-journal record: Form1 fills it through prepareNew or prepareRecord and sets Tag,
 * and the user picks the worker and operation through Form5 and Form4. Button1Click checks the
 * fields and, in one transaction, writes the record and keeps the hours grid in step, updating for
 * Tag 2 and inserting otherwise. After a save m_locked locks the record fields and opens the
 * assistant panel on person, the person_temp rows of CurrentRecordId. Button8Click starts a new
 * record, and done drops listed assistants when the dialog closes. applyState derives every enable
 * state from m_locked and CheckBox1.
 */
#include "journal/Unit11.h"

#include "db/Rounding.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "journal/Unit1.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the first dialog built, and cleared by the destructor only if it still points at that
// dialog.
TForm11* Form11 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// The most rejects one record can hold (the stored figure is a small integer).
constexpr int kMostRejects = 32767;

// A price or a sum as the dialog shows it: 4 decimals, the workstation's decimal mark.
QString shown(double value) {
    // Four decimals, rounded half to even.
    QString text = Rounding::halfEvenText(value, 4);
    // Text such as 12.5000 becomes 12,5000 where the workstation's decimal mark is a comma.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Editable boxes accept digits only, at most 9 of them, so 999999999 is the largest value and
// stays within int for number(). Read-only boxes take focus only by click, so Tab skips them.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    if (readOnly) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::ClickFocus);
    } else {
        b->setValidator(new DigitsOnly(b));
        b->setMaxLength(9);
        b->setAlignment(Qt::AlignRight);
    }
    return b;
}

// f_count here is the query's f_time*f_count, so the "Сумма" column shows hours times rate.
QVector<GridColumn> assistantColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn hours{QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), right};
    GridColumn money{QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), right};
    money.decimals = 2;
    return {{QStringLiteral("fio"), QStringLiteral("ФИО")},
            {QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность")},
            hours,
            money};
}

} // namespace

// person lists the assistants of the record given by s_id. The person_temp id is renamed pt_id so
// it is kept apart from the person columns from p.*.
TForm11::TForm11(QWidget* parent)
    : FormBase(parent),
      person(conn(),
             {QStringLiteral("select pt.id as pt_id, pt.f_time, pt.f_time*pt.f_count as f_count,  p.* from "
                             "accounts_dep.person p, accounts_dep.person_temp pt where p.id=pt.id_person and "
                             "pt.id_smena =:s_id")}) {
    setObjectName(QStringLiteral("Form11"));
    setDialogFrame();

    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = box(GroupBox1, "Edit1", true);
    Edit2 = box(GroupBox1, "Edit2", true);
    Edit3 = box(GroupBox1, "Edit3", false);
    Edit6 = box(GroupBox1, "Edit6", false);
    // Hours and rejects start at 0, so a record without them still passes the empty-field check.
    Edit6->setText(QStringLiteral("0"));
    Edit5 = box(GroupBox1, "Edit5", false);
    Edit4 = box(GroupBox1, "Edit4", false);
    Edit4->setText(QStringLiteral("0"));
    Edit8 = box(GroupBox1, "Edit8", true);
    Edit7 = box(GroupBox1, "Edit7", true);
    Edit9 = box(GroupBox1, "Edit9", true);
    for (QLineEdit* e : {Edit8, Edit7, Edit9})
        e->setAlignment(Qt::AlignRight);
    DTimeP = new QDateEdit(QDate::currentDate(), GroupBox1);
    DTimeP->setObjectName(QStringLiteral("DTimeP"));
    DTimeP->setCalendarPopup(true);
    DTimeP->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Button3 = makeButton("Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Button4 = makeButton("Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать операцию"));
    for (QPushButton* b : {Button3, Button4})
        b->setFixedWidth(32);

    auto* grid = new QGridLayout(GroupBox1);
    auto label = [this](const QString& caption, QWidget* field) {
        auto* l = new QLabel(caption, GroupBox1);
        l->setBuddy(field);
        // The accessible name is the caption without its mnemonic; for example, "Вре&мя" gives
        // "Время".
        field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        return l;
    };
    grid->addWidget(label(QStringLiteral("&ФИО"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 4);
    grid->addWidget(Button3, 0, 5);
    grid->addWidget(label(QStringLiteral("&Операция"), Edit2), 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 4);
    grid->addWidget(Button4, 1, 5);
    grid->addWidget(label(QStringLiteral("&Кол-во"), Edit3), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(label(QStringLiteral("Вре&мя"), Edit6), 2, 2);
    grid->addWidget(Edit6, 2, 3);
    Label5 = label(QStringLiteral("&Цвет"), Edit5);
    Label5->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(Label5, 3, 2);
    grid->addWidget(Edit5, 3, 3);
    grid->addWidget(label(QStringLiteral("&Дата"), DTimeP), 3, 0);
    grid->addWidget(DTimeP, 3, 1);
    grid->addWidget(label(QStringLiteral("&Брак"), Edit4), 2, 4);
    grid->addWidget(Edit4, 2, 5);
    grid->addWidget(label(QStringLiteral("Цена база"), Edit8), 4, 0);
    grid->addWidget(Edit8, 4, 1);
    grid->addWidget(label(QStringLiteral("Цена итог"), Edit7), 4, 2);
    grid->addWidget(Edit7, 4, 3);
    grid->addWidget(label(QStringLiteral("Сумма"), Edit9), 4, 4);
    grid->addWidget(Edit9, 4, 5);

    Button1 = makeButton("Button1", QStringLiteral("Запись"));
    // Enter saves the record. The assistant buttons below are not auto-default, so they never take
    // Enter.
    Button1->setDefault(true);
    Button8 = makeButton("Button8", QStringLiteral("Новый"));
    Button2 = makeButton("Button2", QStringLiteral("Выход"));

    // Assistant panel
    CheckBox1 = new QCheckBox(QStringLiteral("Подсобные рабочие"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("Подсобные рабочие"));
    Button5 = makeButton("Button5", QStringLiteral("Добавить"));
    Button6 = makeButton("Button6", QStringLiteral("Сохранить"));
    Button7 = makeButton("Button7", QStringLiteral("Удалить"));
    for (QPushButton* b : {Button5, Button6, Button7})
        b->setAutoDefault(false);
    DataSource1 = new DatasetModel(person, assistantColumns(), this);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Подсобные рабочие"));
    DBGrid1->setSource(DataSource1);
    DBGrid1->setColumnWidth(0, 130);
    DBGrid1->setColumnWidth(1, 95);
    DBGrid1->setColumnWidth(2, 70);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(CheckBox1);
    panelButtons->addStretch();
    for (QPushButton* b : {Button5, Button6, Button7})
        panelButtons->addWidget(b);
    auto* panel = new QVBoxLayout;
    panel->addLayout(panelButtons);
    panel->addWidget(DBGrid1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addStretch();
    left->addLayout(buttonRow({Button1, Button8, Button2}));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(panel, 2);
    setFixedSize(1000, 270);

    // Edit1 and Edit2 are filtered for click-to-pick, and Edit3 and Edit6 for recomputing on focus
    // loss.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit6})
        e->installEventFilter(this);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm11::Button4Click);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connectGuarded(Button8, &QPushButton::clicked, this, &TForm11::Button8Click);
    // Exit goes through done(), which drops assistants that were listed but not saved.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TForm11::CheckBox1Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm11::Button5Click);
    connectGuarded(Button6, &QPushButton::clicked, this, &TForm11::Button6Click);
    connectGuarded(Button7, &QPushButton::clicked, this, &TForm11::Button7Click);
    updateColourField();
    applyState();
    if (!Form11) Form11 = this;
}

TForm11::~TForm11() {
    if (Form11 == this) Form11 = nullptr;
}

bool TForm11::eventFilter(QObject* watched, QEvent* event) {
    // A click on the worker or operation box picks it, as the "..." beside it does.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Edit1 || watched == Edit2) &&
        static_cast<QLineEdit*>(watched)->isEnabled()) {
        // The release is consumed. A disabled box (a locked record) falls through and picks
        // nothing.
        guarded([&] { watched == Edit1 ? Button3Click() : Button4Click(); });
        return true;
    }
    // Leaving the quantity or the hours box recomputes the prices and the sum; the event still
    // goes on to the base class.
    if (event->type() == QEvent::FocusOut && (watched == Edit3 || watched == Edit6))
        guarded([this] { Edit6Exit(); });
    return FormBase::eventFilter(watched, event);
}

// Surrounding spaces are ignored; empty or non-numeric text gives 0.
int TForm11::number(const QLineEdit* box) {
    return box->text().trimmed().toInt();
}

// Looks for "КРАСКА" anywhere in the upper-cased operation text.
bool TForm11::isPaintOperation() const {
    return Edit2->text().toUpper().contains(QStringLiteral("КРАСКА"));
}

// The dialog opens (and comes back from a picker) in the state its record is in: still being
// typed, with the assistant panel off; or saved and locked, with its assistants available.
void TForm11::FormActivate() {
    applyState();
    // While the record is editable, the cursor starts on the worker picker.
    if (!m_locked) Button3->setFocus();
}

// Unlocked: the record fields are on, and the assistant box and grid are off, with the box
// unticked. Locked: the record fields are off, the box and grid are on, and the panel buttons
// follow the tick.
void TForm11::applyState() {
    setRecordEnabled(!m_locked);
    CheckBox1->setEnabled(m_locked);
    DBGrid1->setEnabled(m_locked);
    if (!m_locked) CheckBox1->setChecked(false);
    setPanelEnabled(m_locked && CheckBox1->isChecked());
}

void TForm11::setRecordEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit6, Edit7, Edit8, Edit9,
                                                      DTimeP, Button1, Button3, Button4})
        w->setEnabled(on);
    // The colour field opens only for a paint operation on an editable record.
    Edit5->setEnabled(on && isPaintOperation());
    Label5->setEnabled(Edit5->isEnabled());
}

void TForm11::setPanelEnabled(bool on) {
    for (QPushButton* b : {Button5, Button6, Button7})
        b->setEnabled(on);
}

void TForm11::updateColourField() {
    const bool paint = isPaintOperation();
    // The colour is cleared for other operations; Button1Click then stores colour 0.
    if (!paint) Edit5->clear();
    Edit5->setEnabled(paint && !m_locked);
    Label5->setEnabled(Edit5->isEnabled());
}

// After each pick the cursor moves on to what is typed next: the operation, then the pieces.
void TForm11::Button3Click() {
    // The picker writes the worker's name into Edit1 and the id into WorkerId.
    Form5->pickForShiftRecord(this, {Edit1, &WorkerId});
    if (!Edit1->text().isEmpty())
        Button4->setFocus();
}

void TForm11::Button4Click() {
    // A new record (Tag 1) opens the picker with no operation chosen; a change or copy opens it on
    // the current OperationId. The picker fills the text, product, operation, kind and price.
    Form4->pickForShiftRecord(this, {Edit2, &ProductId, &OperationId, &ProductKind, &Price},
                              Tag == 1 ? 0 : OperationId);
    updateColourField();
    Edit6Exit();
    if (!Edit2->text().isEmpty()) {
        Edit3->setFocus();
        Edit3->selectAll();
    }
}

// Empty boxes become 0. Edit7 shows Price, Edit8 shows the "cena" of Oper's current row (0 when it
// is closed), and Edit9 shows quantity times Price; for example, 12 pieces at 3.5 give 42.
void TForm11::Edit6Exit() {
    if (Edit6->text().trimmed().isEmpty()) Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().trimmed().isEmpty()) Edit3->setText(QStringLiteral("0"));
    const Dataset& prices = DataModule6->Oper;
    Edit7->setText(shown(Price));
    Edit8->setText(shown(prices.isOpen() ? prices.value(QStringLiteral("cena")).toDouble() : 0.0));
    Edit9->setText(shown(number(Edit3) * Price));
}

void TForm11::Button1Click() {
    const bool paint = isPaintOperation();
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit6}) {
        // One message covers any of the five boxes left empty and a paint operation without a
        // colour.
        if (e->text().trimmed().isEmpty() || (paint && Edit5->text().trimmed().isEmpty())) {
            Messages::error(QStringLiteral("Все поля должны быть заполнены!"));
            return;
        }
    }
    // Rejects counted above the pieces made would take pay away.
    if (number(Edit4) > number(Edit3)) {
        Messages::error(QStringLiteral("Брак не может быть больше количества!"));
        return;
    }
    // The record keeps its rejects as a small whole number; more would not be stored.
    if (number(Edit4) > kMostRejects) {
        Messages::error(QStringLiteral("Брак не может быть больше %1!").arg(kMostRejects));
        return;
    }
    // The shift comes from the journal's selector at save time; the date comes from DTimeP.
    const int shift = Form1->ShiftSelector;
    ShiftRecordValues r;
    r.workerId = WorkerId;
    r.productId = ProductId;
    r.operationId = OperationId;
    r.price = Price;
    r.quantity = number(Edit3);
    r.rejects = number(Edit4);
    r.date = DTimeP->date();
    r.shift = shift;
    r.colour = Edit5->text().trimmed().isEmpty() ? 0 : number(Edit5);
    r.hours = number(Edit6);
    // The entry stamp is today's date at midnight.
    r.entered = QDateTime(QDate::currentDate(), QTime(0, 0));

    // The record, its duplicate check and its hours cell (and the cell a changed record left)
    // are one step: all written, or nothing.
    Transaction tx(conn());
    // The key is locked inside the transaction before the duplicate check. A duplicate returns
    // before commit(), so nothing is committed.
    ShiftRecords::lockKey(r);
    const PieceWorkKey cell(r.workerId, r.shift);
    if (Tag == 2) {
        // The old place is read before the update, so afterChange can upkeep both the cell the
        // record left and the new one; for example, a move from shift 1 to shift 2 touches both
        // cells.
        const ShiftRecords::Place was = ShiftRecords::placeOf(EditedRecordId);
        if (ShiftRecords::isDuplicate(r, EditedRecordId)) return;
        ShiftRecords::update(EditedRecordId, r);
        HoursGridUpkeep::afterChange(PieceWorkKey(was.workerId, was.shift), was.date, cell, r.date);
        // The assistants of a changed record are listed under it.
        CurrentRecordId = EditedRecordId;
    } else {
        if (ShiftRecords::isDuplicate(r)) return;
        CurrentRecordId = ShiftRecords::insert(r);
        HoursGridUpkeep::afterSave(cell, r.date);
    }
    tx.commit();
    // m_saved keeps the values just written.
    m_saved = r;

    refreshJournal(shift);
    // The three hours-grid datasets are closed after the save.
    for (Dataset* ds : {&DataModule6->H_Tabel_1, &DataModule6->H_Tabel_2, &DataModule6->H_Tabel_3})
        ds->close();
    // The saved record locks, and its assistants are listed under CurrentRecordId.
    m_locked = true;
    openAssistants();
    applyState();
}

// A closed journal is left closed. Otherwise it is reread and its row restored when there was one
// (recNo > 0).
void TForm11::refreshJournal(int shift) {
    Dataset& journal = DataModule6->smenaDataset(shift);
    if (!journal.isOpen()) return;
    const int recNo = journal.recNo();
    journal.open();
    if (!journal.isEmpty() && recNo > 0) journal.setRecNo(recNo);
}

// Makes the dialog a new record: Tag 1, no current or edited record, unlocked. person is closed so
// no earlier assistants show. The ids and price are left to the caller.
void TForm11::prepareNew() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit5, Edit7, Edit8, Edit9})
        e->clear();
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    person.close();
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    Tag = 1;
    CurrentRecordId = 0;
    EditedRecordId = 0;
    m_locked = false;
    updateColourField();
}

// Fills the fields from the journal's current row. The operation text is "marka; vid; " plus
// "Готовая продукция" when naimen is 0 and "Заготовки" otherwise. Edit8 is cleared until an
// operation is picked. Tag is left to the caller.
void TForm11::prepareRecord(const Dataset& journal) {
    const auto field = [&journal](const char* name) { return journal.value(QLatin1String(name)); };
    const auto trimmed = [&field](const char* name) {
        return DatasetModel::displayText(field(name), -1).trimmed();
    };
    Price = field("cena").toDouble();
    Edit7->setText(shown(Price));
    Edit9->setText(shown(field("kol_vo").toDouble() * Price));
    Edit8->clear();
    DTimeP->setDate(field("data").toDate());
    Edit1->setText(trimmed("fio"));
    Edit2->setText(
        trimmed("marka") + QStringLiteral("; ") + trimmed("vid") + QStringLiteral("; ") +
        (field("naimen").toInt() == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки")));
    Edit3->setText(trimmed("kol_vo"));
    Edit4->setText(trimmed("brak"));
    WorkerId = field("w_id").toInt();
    ProductId = field("i_id").toInt();
    OperationId = field("o_id").toInt();
    ProductKind = field("naimen").toInt();
    Edit6->setText(QString::number(field("time").toInt()));
    EditedRecordId = field("id").toInt();
    m_locked = false;
    person.close();
    // The colour belongs to paint operations only.
    if (trimmed("vid").toUpper().contains(QStringLiteral("КРАСКА"))) Edit5->setText(trimmed("color"));
    // With a paint operation the colour field opens with the loaded colour; otherwise the colour
    // is cleared.
    updateColourField();
}

void TForm11::Button8Click() {
    // Listed assistants are either saved or deleted before a new record starts.
    if (person.isOpen() && !person.isEmpty()) {
        if (Messages::ask(QStringLiteral("Данные о подсобных рабочих не сохранены. Сохранить?"),
                          QStringLiteral("Удаление")))
            saveAssistants(true);
        else
            guarded([this] { // not kept: they would be left behind under this record
                Command del(conn(),
                            {QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id_smena=:id")});
                del.setParams({{QStringLiteral("id"), CurrentRecordId}});
                del.execute();
            });
    }
    prepareNew();
    // prepareNew leaves the ids and figures alone, so they are zeroed here; a new record carries
    // nothing over from the last one.
    WorkerId = ProductId = OperationId = ProductKind = 0;
    AssistantId = 0;
    Price = AssistantHours = AssistantRate = 0;
    applyState();
    Button3->setFocus();
}

// Every close comes through here, including Exit and the window's own close.
void TForm11::done(int result) {
    // Assistants listed but not saved are dropped with the dialog.
    if (CurrentRecordId > 0)
        guarded([this] {
            // This borrows DelSmena and replaces its SQL; Form1::Button3Click sets its own SQL on
            // DelSmena before each use.
            Command& del = DataModule6->DelSmena;
            del.setSql(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id_smena=:id"));
            del.setParams({{QStringLiteral("id"), CurrentRecordId}});
            del.execute();
        });
    person.close();
    FormBase::done(result);
}
