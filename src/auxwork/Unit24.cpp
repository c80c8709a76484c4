/*
 * Entry dialog for one auxiliary-work or average-rate record. The journal calls prepareNew or
 * prepareRewrite before showing it. Tag picks between the INSERT and the UPDATE. The dialog reads
 * the journal's Form25 state (day-off box, date, shift number) to price and date the record.
 * Button1Click writes the record and updates its hours-grid cell in one transaction, then
 * refreshes the journal and closes with Accepted.
 */
#include "auxwork/Unit24.h"

#include "db/Statements.h"

#include "auxwork/Unit25.h"
#include "db/ReservedIds.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "reference/Unit26.h"
#include "reference/Unit5.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm24* Form24 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// A read-only box with click-only focus, so Tab passes over it. Its text is filled by the pickers,
// not typed.
QLineEdit* shownBox(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// Only the insert sets d_date, i_mnth, i_year and i_smena. The update leaves them alone, so a
// rewritten record stays on its day and shift.
const QString kInsert = QStringLiteral("INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, "
                                       "i_year, i_smena, cnt, price, i_holiday, "
                                       "i_night)VALUES(:id_nom, :id_o ,:id_p, :d_date, :i_mnth, :i_year, "
                                       ":i_smena, :cnt, :price, :i_holiday, :i_night)");
const QString kUpdate = QStringLiteral(
    "UPDATE accounts_dep.fatigue SET id_nom=:id_nom, id_o=:id_o, id_p=:id_p, cnt=:cnt, price=:price, "
    "i_holiday=:i_holiday, i_night=:i_night where id=:id");
const Statements::Registered kStatements{kInsert, kUpdate};

} // namespace

// type_work rows are ordered by vo.id. The combo box is filled in that same order, so a combo
// index is also a dataset row number, and currentKindPrice relies on that.
TForm24::TForm24(QWidget* parent)
    : FormBase(parent),
      type_work(conn(),
                {QStringLiteral("select vo.id, vo.vid, min(n.price) as price from accounts_dep.vid_oper vo,"
                                "accounts_dep.norm n, accounts_dep.oper o "),
                 QStringLiteral("where n.o_id =o.id and o.vid=vo.id and (vo.id = 7777 or vo.id = 7778) "
                                "group by vo.id, vo.vid order by vo.id")}) {
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Хоз. работы/среднесдельная (24)"));
    setDialogFrame();

    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = shownBox(GroupBox1, "Edit1");
    Edit2 = shownBox(GroupBox1, "Edit2");
    Button3 = makeButton("Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Button4 = makeButton("Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать номенклатуру"));
    for (QPushButton* b : {Button3, Button4})
        b->setFixedWidth(32);
    DBLookupComboBox1 = new QComboBox(GroupBox1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setAccessibleName(QStringLiteral("Вид работ"));
    Edit3 = new QLineEdit(QStringLiteral("0"), GroupBox1);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // Digits only, at most 4 of them, so the hours are a whole number from 0 to 9999.
    Edit3->setValidator(new DigitsOnly(Edit3));
    Edit3->setMaxLength(4);
    Edit3->setAlignment(Qt::AlignRight);
    Edit3->setAccessibleName(QStringLiteral("Часы"));
    Edit4 = shownBox(GroupBox1, "Edit4");
    Edit4->setAccessibleName(QStringLiteral("Цена"));
    Edit5 = shownBox(GroupBox1, "Edit5");
    Edit5->setAccessibleName(QStringLiteral("Сумма"));
    for (QLineEdit* e : {Edit4, Edit5})
        e->setAlignment(Qt::AlignRight);
    CheckBox1 = new QCheckBox(QStringLiteral("&Ночные"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("Ночные"));

    auto* grid = new QGridLayout(GroupBox1);
    auto* fioLabel = new QLabel(QStringLiteral("&ФИО"), GroupBox1);
    // The label's shortcut focuses the picker button, not the read-only name box.
    fioLabel->setBuddy(Button3);
    Edit1->setAccessibleName(QStringLiteral("ФИО"));
    auto* groupLabel = new QLabel(QStringLiteral("Н&оменклатура"), GroupBox1);
    groupLabel->setBuddy(Button4);
    Edit2->setAccessibleName(QStringLiteral("Номенклатура"));
    grid->addWidget(fioLabel, 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 5);
    grid->addWidget(Button3, 0, 6);
    grid->addWidget(groupLabel, 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 5);
    grid->addWidget(Button4, 1, 6);
    grid->addWidget(DBLookupComboBox1, 2, 0, 1, 7);
    grid->addWidget(Edit3, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("ч.    Цена"), GroupBox1), 3, 1);
    grid->addWidget(Edit4, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("р.    Сумма"), GroupBox1), 3, 3);
    grid->addWidget(Edit5, 3, 4, 1, 3);
    grid->addWidget(CheckBox1, 4, 0, 1, 3);

    Button1 = makeButton("Button1", QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Выход"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttonRow({Button1, Button2}));
    setFixedSize(520, sizeHint().height());

    // Saving and the two pickers go through connectGuarded; Выход only rejects the dialog.
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm24::Button1Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm24::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm24::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // A new kind changes the shown price and the sum; hours and the night box change only the sum.
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this] { showKind(); });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { showSum(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { showSum(); });
    // The first instance becomes the global Form24; the destructor clears the global only when it
    // points to this instance.
    if (!Form24) Form24 = this;
}

TForm24::~TForm24() {
    if (Form24 == this) Form24 = nullptr;
}

// The factors multiply, so their order does not matter. Example: kind price 100 on a day off at
// night gives 100×2×1.2 = 240. These are the same factors 2 and 1.2 that the average-rate
// repricing uses.
double TForm24::hourlyPrice(double kindPrice, bool dayOff, bool night) {
    double price = kindPrice;
    if (dayOff) price *= 2;
    if (night) price *= 1.2;
    return price;
}

// type_work is reopened on every preparation, so the prices are current; the journal closes it
// again after the dialog. The combo box defaults to the auxiliary-works kind, or to its first row
// when that kind is absent (findData gives −1, qMax turns it into 0).
void TForm24::prepareNew() {
    Tag = 0;
    RecordId = 0;
    type_work.open();
    Edit1->clear();
    Edit2->clear();
    Edit3->setText(QStringLiteral("0"));
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(true);
    WorkerId = 0;
    GroupId = 0;
    DBLookupComboBox1->clear();
    for (int row = 0; row < type_work.recordCount(); ++row)
        DBLookupComboBox1->addItem(
            DatasetModel::displayText(type_work.valueAt(row, QStringLiteral("vid")), -1),
            type_work.valueAt(row, QStringLiteral("id")));
    DBLookupComboBox1->setCurrentIndex(
        qMax(0, DBLookupComboBox1->findData(int(ReservedIds::kAuxiliaryWorks))));
    showKind();
}

// prepareNew runs first to reset the fields and reload the kinds; then the record's values are
// laid over them. The stored kind is reselected only if it is still listed; otherwise the default
// kind stays selected.
void TForm24::prepareRewrite(const Dataset& row) {
    prepareNew();
    Tag = 1;
    RecordId = row.value(QStringLiteral("id")).toInt();
    Edit1->setText(row.value(QStringLiteral("fio")).toString());
    Edit2->setText(row.value(QStringLiteral("s_caption")).toString());
    Edit3->setText(QString::number(row.value(QStringLiteral("cnt")).toInt()));
    GroupId = row.value(QStringLiteral("id_nom")).toInt();
    WorkerId = row.value(QStringLiteral("id_p")).toInt();
    const int type = row.value(QStringLiteral("id_o")).toInt();
    const int index = DBLookupComboBox1->findData(type);
    if (index >= 0) DBLookupComboBox1->setCurrentIndex(index);
    CheckBox1->setChecked(row.value(QStringLiteral("i_night")).toInt() != 0);
    // The update still writes i_night, but from this disabled box, so it writes back the stored
    // value.
    CheckBox1->setEnabled(false); // the night flag of a record is not rewritten
    // m_old keeps the stored key and date, so the save can recompute the hours cell the record may
    // move out of.
    m_old = {WorkerId, type, row.value(QStringLiteral("i_night")).toInt(), GroupId,
             row.value(QStringLiteral("d_date")).toDate()};
    showKind();
}

void TForm24::FormActivate() {
    Button3->setFocus();
}

int TForm24::currentType() const {
    return DBLookupComboBox1->currentData().toInt();
}

double TForm24::currentKindPrice() const {
    const int index = DBLookupComboBox1->currentIndex();
    // The combo index is used as the dataset row. No selection gives price 0.
    return index >= 0 ? type_work.valueAt(index, QStringLiteral("price")).toDouble() : 0.0;
}

int TForm24::hours() const {
    // Empty or non-numeric text gives 0, which Button1Click refuses.
    return Edit3->text().trimmed().toInt();
}

void TForm24::showKind() {
    Edit4->setText(DatasetModel::priceText(currentKindPrice()));
    showSum();
}

void TForm24::showSum() {
    // The day-off flag comes from the journal's box; with no journal it is treated as a workday.
    const bool dayOff = Form25 && Form25->CheckBox1->isChecked();
    Edit5->setText(
        QString::number(hours() * hourlyPrice(currentKindPrice(), dayOff, CheckBox1->isChecked()), 'f', 2));
}

void TForm24::Button3Click() {
    Form5->pickForAuxWork(this, {Edit1, &WorkerId});
}

void TForm24::Button4Click() {
    Form26->pickForAuxWork(this, {Edit2, &GroupId});
}

void TForm24::Button1Click() {
    // 0 means no worker or no group has been picked yet.
    if (GroupId == 0 || WorkerId == 0) {
        Messages::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (hours() < 1) {
        Messages::error(QStringLiteral("Нужно завести количество!"));
        return;
    }
    const bool dayOff = Form25->CheckBox1->isChecked();
    const bool night = CheckBox1->isChecked();
    const int type = currentType();
    // The price is always recomputed from the kind's current price and today's flags, so a rewrite
    // also reprices the record. The day-off flag comes from the journal's box at save time.
    const double price = hourlyPrice(currentKindPrice(), dayOff, night);
    // A new record takes the journal's date; a rewrite keeps its stored date, which the grid
    // upkeep needs.
    const QDate date = Tag == 0 ? Form25->journalDate() : m_old.date;

    QVariantMap values{{QStringLiteral("id_nom"), GroupId},
                       {QStringLiteral("id_o"), type},
                       {QStringLiteral("id_p"), WorkerId},
                       {QStringLiteral("cnt"), hours()},
                       {QStringLiteral("price"), QString::number(price, 'g', 15)},
                       {QStringLiteral("i_holiday"), dayOff ? 1 : 0},
                       {QStringLiteral("i_night"), night ? 1 : 0}};
    // The shared command of DataModule6 gets its SQL replaced on every save.
    Command& write = DataModule6->SQL_exec;
    if (Tag == 0) {
        write.setSql(kInsert);
        values.insert(QStringLiteral("d_date"), date);
        values.insert(QStringLiteral("i_mnth"), date.month());
        values.insert(QStringLiteral("i_year"), date.year());
        // The shift is the journal's ShiftNumber, reset to 1 on each activation of the journal.
        values.insert(QStringLiteral("i_smena"), Form25->ShiftNumber);
    } else {
        write.setSql(kUpdate);
        values.insert(QStringLiteral("id"), RecordId);
    }
    write.setParams(values);

    // The record and its hours cell (and, after a rewrite, the cell it left) together.
    Transaction tx(conn());
    write.execute();
    // afterSave updates the cell for the new key. afterChange also gets the old key and date, so
    // the cell the record leaves is updated too.
    const AuxWorkKey key(WorkerId, type, night ? 1 : 0, GroupId);
    if (Tag == 0)
        HoursGridUpkeep::afterSave(key, date);
    else
        HoursGridUpkeep::afterChange(AuxWorkKey(m_old.worker, m_old.type, m_old.night, m_old.group),
                                     m_old.date, key, date);
    // The commit happens only after both the write and the grid upkeep have returned.
    tx.commit();

    // The journal is re-read on the same row before the dialog closes.
    Form25->refresh();
    done(QDialog::Accepted);
}
