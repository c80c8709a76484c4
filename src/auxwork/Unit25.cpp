/*
 * Journal of one day's fatigue records, listed by the date in the picker and re-read whenever that
 * date changes. The day-off box follows weekends and is also read by Form24 when it prices and
 * saves. Add and Изменить prepare Form24 and show it as a child, then close its kinds list. Delete
 * removes a record and updates its hours cell in one transaction, and Button4 reprices the whole
 * month of the shown date through AverageRate. refresh re-reads the list and returns to the same
 * row number.
 */
#include "auxwork/Unit25.h"

#include "db/Statements.h"

#include "auxwork/AverageRate.h"
#include "auxwork/Unit24.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TForm25* Form25 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// The day's records with worker, group and kind; one line per record.
const QStringList kDayList = {
    QStringLiteral(
        "select vo.vid, p.fio, i.s_caption, (f.cnt*f.price) as summ,  f.*, case when f.i_holiday=0 then '' "
        "else '+' end as s_holiday, case when f.i_night=0 then '' else '+' end as s_night"),
    QStringLiteral("from accounts_dep.fatigue f, cmn_classifier.item i, accounts_dep.person "
                   "p,accounts_dep.vid_oper vo "),
    QStringLiteral("where f.id_nom =i.id and p.id=f.id_p and vo.id = f.id_o and f.d_date = :d_date"),
    QStringLiteral("order by p.fio, f.id"),
};
// The statement is registered as one text, its parts joined by line breaks.
const Statements::Registered kStatements{kDayList.join(QLatin1Char('\n'))};

// The order of these 8 columns matches the 8 widths set in the constructor. Price and sum show 2
// decimals.
QVector<GridColumn> dayColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn price{QStringLiteral("price"), QStringLiteral("Цена"), right};
    price.decimals = 2;
    GridColumn sum{QStringLiteral("summ"), QStringLiteral("Итого"), right};
    sum.decimals = 2;
    return {
        {QStringLiteral("fio"), QStringLiteral("ФИО")},
        {QStringLiteral("s_caption"), QStringLiteral("Номенклатура")},
        {QStringLiteral("vid"), QStringLiteral("Работа")},
        price,
        {QStringLiteral("cnt"), QStringLiteral("Кол-во"), right},
        sum,
        {QStringLiteral("s_holiday"), QStringLiteral("Вых."), Qt::AlignCenter},
        {QStringLiteral("s_night"), QStringLiteral("Ноч."), Qt::AlignCenter},
    };
}

// Only Saturday and Sunday count; a day off on a weekday must be ticked by hand.
bool isWeekend(const QDate& d) {
    return d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday;
}

} // namespace

QStringList TForm25::dayListSql() {
    return kDayList;
}

TForm25::TForm25(QWidget* parent) : FormBase(parent), fatigue(conn(), kDayList) {
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("Хоз. работы (25)"));
    setDialogFrame();

    DataSource1 = new DatasetModel(fatigue, dayColumns(), this);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Хоз. работы дня"));
    DBGrid1->setSource(DataSource1);
    const int widths[] = {170, 170, 120, 70, 60, 80, 40, 40};
    for (int i = 0; i < int(std::size(widths)); ++i)
        DBGrid1->setColumnWidth(i, widths[i]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button4 = makeButton("Button4", QStringLiteral("Расчитать ср.сд."));
    Button5 = makeButton("Button5", QStringLiteral("Выход"));
    // No button is auto-default, so Enter in the grid or the date field presses nothing.
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5})
        b->setAutoDefault(false);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setAccessibleName(QStringLiteral("Дата"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    CheckBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("Выходной"));
    CheckBox1->setAutoFillBackground(true);

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, DateTimePicker1, CheckBox1})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(Button5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bar);
    setFixedSize(860, 480);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm25::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm25::Button2Click);
    // A double-click on a row does the same as Изменить.
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm25::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm25::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm25::Button4Click);
    connectGuarded(DateTimePicker1, &QDateEdit::dateChanged, this, &TForm25::DateTimePicker1Change);
    connectGuarded(CheckBox1, &QCheckBox::toggled, this, &TForm25::CheckBox1Click);
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
    // The first instance becomes the global Form25, which Form24 reads.
    if (!Form25) Form25 = this;
}

TForm25::~TForm25() {
    if (Form25 == this) Form25 = nullptr;
}

QDate TForm25::journalDate() const {
    return DateTimePicker1->date();
}

void TForm25::showDate(const QDate& date) {
    // Blocking dateChanged stops DateTimePicker1Change from reloading here; the list is loaded on
    // activation. The day-off box is not blocked, so its style still updates.
    const QSignalBlocker quiet(DateTimePicker1);
    DateTimePicker1->setDate(date);
    // A day off is priced double: the box follows the date it is opened on, not the last one.
    CheckBox1->setChecked(isWeekend(date));
}

int TForm25::openFor(FormBase* caller, const QDate& date) {
    showDate(date);
    // With a caller, the journal is shown through that caller's showChild; otherwise it is shown
    // modally. Either way the result is returned.
    return caller ? caller->showChild(this) : Messages::execModal(this);
}

void TForm25::FormActivate() {
    // Each activation starts again at shift 1 and reloads the list.
    ShiftNumber = 1;
    reload();
}

void TForm25::reload() {
    fatigue.close();
    // The list is bound to the picker's date each time, so it always shows the date currently
    // displayed.
    fatigue.setParam(QStringLiteral("d_date"), journalDate());
    fatigue.open();
}

void TForm25::refresh() {
    // The row number is restored only when the list is not empty. Example: deleting row 3 of 5
    // lands on row 3, which is the former row 4.
    const int recNo = fatigue.recNo();
    reload();
    if (!fatigue.isEmpty() && recNo > 0) fatigue.setRecNo(recNo);
}

void TForm25::DateTimePicker1Change() {
    // Changing the date overrides any manual tick: weekends are ticked and weekdays cleared.
    CheckBox1->setChecked(isWeekend(journalDate()));
    reload();
}

void TForm25::CheckBox1Click() {
    const bool dayOff = CheckBox1->isChecked();
    CheckBox1->setStyleSheet(dayOff ? QStringLiteral("QCheckBox { background-color: red; font-weight: bold; }")
                                    : QString());
}

void TForm25::Button1Click() {
    Form24->prepareNew();
    showChild(Form24);
    // The kinds list, opened by prepareNew, is closed once showChild returns.
    Form24->type_work.close();
}

void TForm25::Button2Click() {
    // An empty list has no current record to rewrite.
    if (fatigue.isEmpty()) return;
    Form24->prepareRewrite(fatigue);
    showChild(Form24);
    Form24->type_work.close();
}

void TForm25::Button3Click() {
    if (fatigue.isEmpty()) return;
    if (!Messages::ask(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"))) return;
    // The key is read from the current row before the delete, so the grid upkeep can find the cell
    // the record belonged to.
    const AuxWorkKey key(fatigue.value(QStringLiteral("id_p")).toInt(),
                         fatigue.value(QStringLiteral("id_o")).toInt(),
                         fatigue.value(QStringLiteral("i_night")).toInt(),
                         fatigue.value(QStringLiteral("id_nom")).toLongLong());
    // The record and its hours cell go together.
    Transaction tx(conn());
    Command& del = DataModule6->SQL_exec;
    del.setSql(QStringLiteral("delete from accounts_dep.fatigue where id=:id"));
    del.setParams({{QStringLiteral("id"), fatigue.value(QStringLiteral("id"))}});
    del.execute();
    // The journal date is the record's date, because the list holds only that date's records.
    HoursGridUpkeep::afterDelete(key, journalDate());
    tx.commit();
    refresh();
}

void TForm25::Button4Click() {
    WaitCursor wait;
    // The whole month of the shown date is repriced, not only the shown day.
    AverageRate::recompute(journalDate().month(), journalDate().year());
    const int recNo = fatigue.recNo();
    reload();
    if (recNo > 0) fatigue.setRecNo(recNo);
}
