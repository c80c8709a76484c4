/*
 * Shows one month of a worker timesheet in one of four modes: piece work, auxiliary works, average
 * piece rate, or all work together, with the month's money totals under the grid. Each mode has
 * its own query and grid model. openForMode picks the query, caption and optional columns, then
 * SelectMonth binds the grid, opens the query with the month's parameters, reads the four totals
 * and hides the days the month lacks. The month and year lists call SelectMonth again on each
 * change. "Перестроить" rebuilds the month's auxiliary rows and reloads, "Обновить" reloads and
 * keeps the line, and "Excel" writes the shown lines to a sheet; while either long command runs,
 * the window refuses to close.
 */
#include "timesheets/Unit27.h"

#include "db/Statements.h"

#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/PeriodLists.h"
#include "timesheets/TimesheetPeriod.h"
#include "ui/BusyWindow.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

// Set by the first window built and cleared only by that window's destructor.
TForm27* Form27 = nullptr;

namespace {

// All eight queries of the window use this one connection.
QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// Grid columns: name, day/night, the 31 days, then money, hours and money per hour.
constexpr int kNightColumn = 1;
// Grid layout is 0 name, 1 day/night, 2–32 days 1–31, 33 money, 34 hours, 35 per hour; the width
// loops and prepareDayColumns depend on these numbers.
constexpr int kFirstDayColumn = 2;
// Works out as 2 + 31 days + money + hours; the general mode hides it.
constexpr int kPerHourColumn = 35;

// The hours of each day of the month, summed over the worker's rows: "sum(h.d1) d1," … "sum(h.d31) d31".
QStringList daySums() {
    // Only d31 gets no comma, because the "from" line follows it; %1 fills both the sum and the
    // alias, so d = 5 gives "sum(h.d5) d5,".
    QStringList lines;
    for (int d = 1; d <= 31; ++d)
        lines << QStringLiteral("sum(h.d%1) d%1%2").arg(d).arg(d < 31 ? QStringLiteral(",") : QString());
    return lines;
}

// A line is a worker's (h.w_id); his name comes from the ERP person of his id or, for a worker
// the ERP knows under an id of its own, of his code, as the journal finds him.
QStringList pieceWorkSql() {
    // Odd date parameters are the exclusive upper bound and even ones the inclusive lower bound,
    // with a separate pair per subquery (d_date1–6). The per-hour price is 0 when the month's
    // hours sum to 0, which avoids a division by zero. Only h_tabel rows of type 0 are read.
    return QStringList{
               QStringLiteral("select p.s_caption fio, h.w_id id,h.i_type,"),
               QStringLiteral("(select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
                              "s.data>=:d_date2 and s.w_id=h.w_id) i_time,"),
               QStringLiteral("(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s "
                              "where s.data<:d_date3 and s.data>=:d_date4 and s.w_id=h.w_id) f_price,"),
               QStringLiteral("(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
                              "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end from "
                              "accounts_dep.smena s where s.data<:d_date5 and s.data>=:d_date6 and "
                              "s.w_id=h.w_id) average_price,"),
           } +
           daySums() +
           QStringList{
               QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
               QStringLiteral("where h.year=:i_year and h.month=:i_month and (h.w_id=p.id or "
                              "p.s_code::t_id=h.w_id) and i_type=0"),
               QStringLiteral("group by h.w_id, p.s_caption, h.i_type"),
               QStringLiteral("order by fio"),
           };
}

// Auxiliary works (7777) or average piece rate (7778): a line per worker and night flag.
QStringList auxiliarySql(int type) {
    // The type is written into the statement text, both in the record filter and in the h_tabel
    // filter. Grouping also by i_night gives a worker up to two lines, one for day and one for
    // night, each matched to records of the same night flag.
    const QString t = QString::number(type);
    return QStringList{
               QStringLiteral("select p.s_caption fio, h.w_id id,h.i_type, case when h.i_night=0 then 'дн.' else "
                              "'ноч.' end as s_night, h.i_night,"),
               QStringLiteral(
                   "(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and "
                   "f.d_date>=:d_date2 and f.id_p=h.w_id and f.id_o=%1 and f.i_night=h.i_night) i_time,")
                   .arg(t),
               QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                              "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=h.w_id and f.id_o=%1 and "
                              "f.i_night=h.i_night) f_price,")
                   .arg(t),
               QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                              "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
               QStringLiteral(
                   "from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and "
                   "f.id_p=h.w_id and f.id_o=%1 and f.i_night=h.i_night) average_price,")
                   .arg(t),
           } +
           daySums() +
           QStringList{
               QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
               QStringLiteral("where h.year=:i_year and h.month=:i_month and (h.w_id=p.id or "
                              "p.s_code::t_id=h.w_id) and i_type=%1 ")
                   .arg(t),
               QStringLiteral("group by h.w_id, p.s_caption, h.i_type, h.i_night"),
               QStringLiteral("order by fio"),
           };
}

// Everything the worker did in the month: shift records and all auxiliary work records.
QStringList generalSql() {
    // Has no type filter: every h_tabel row of the worker is summed into his day columns. Hours
    // and money add shift records to auxiliary records of any id_o, each part coalesced to 0 so a
    // missing kind does not empty the sum. Uses four date pairs (d_date1–8) and has no night or
    // per-hour column.
    return QStringList{
               QStringLiteral("select p.s_caption fio, h.w_id id,"),
               QStringLiteral(
                   "coalesce((select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
                   "s.data>=:d_date2 and s.w_id=h.w_id),0)+"),
               QStringLiteral(
                   "coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date7 "
                   "and f.d_date>=:d_date8 and f.id_p=h.w_id),0) i_time,"),
               QStringLiteral("coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from "
                              "accounts_dep.smena s where s.data<:d_date3 and s.data>=:d_date4 and "
                              "s.w_id=h.w_id),0)+ "),
               QStringLiteral("coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f "
                              "where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=h.w_id),0) f_price,"),
           } +
           daySums() +
           QStringList{
               QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
               QStringLiteral("where h.year=:i_year and h.month=:i_month and (h.w_id=p.id or "
                              "p.s_code::t_id=h.w_id)"),
               QStringLiteral("group by h.w_id, p.s_caption"),
               QStringLiteral("order by fio"),
           };
}

// Counts only records with positive price and quantity. A month without such records sums to null
// and shows as an empty label.
const QString kPieceTotal = QStringLiteral(
    "select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s where "
    "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0");
// Same as the piece-work total, over auxiliary records of id_o 7777.
const QString kAuxTotal = QStringLiteral(
    "select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where f.d_date<:d_date1 "
    "and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and f.id_o=7777");
// Same again, for id_o 7778.
const QString kAverageTotal = QStringLiteral(
    "select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where f.d_date<:d_date1 "
    "and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and f.id_o=7778");
// Piece work plus all auxiliary work; a month with none of one kind counts it as 0, so the
// total is never empty because one part is.
const QStringList kAllTotal = {
    QStringLiteral("select("),
    QStringLiteral("(coalesce((select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where "
                   "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0),0)+"),
    QStringLiteral(
        "coalesce((select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
        "f.d_date>=:d_date4 and f.cnt>0 and f.price>0),0))::numeric(20,2)) price"),
};
const Statements::Registered kStatements{kPieceTotal, kAuxTotal, kAverageTotal, kAllTotal.join(QLatin1Char('\n'))};

// Money as the office reads it: two decimals; empty for no value.
QString moneyText(const QVariant& v) {
    // For example, 1234.5 becomes "1234.50"; a null value becomes an empty cell or label.
    if (!v.isValid() || v.isNull()) return {};
    return QString::number(v.toDouble(), 'f', 2);
}

// A value as the export writes it: money with two decimals, hours as they are; empty for none.
QString cellText(const QVariant& v, bool money) {
    // Hours go through toString unchanged; money goes through moneyText.
    if (!v.isValid() || v.isNull()) return {};
    return money ? moneyText(v) : v.toString();
}

// Builds a fresh column list for each model. Its order must match the column constants: money
// lands at 33, hours at 34 and per hour at 35.
QVector<GridColumn> timesheetColumns() {
    // This light yellow background marks the three total columns.
    const QColor light(0xFF, 0xFF, 0xE1);
    GridColumn money{QStringLiteral("f_price"), QStringLiteral("Итого (р.)"),
                     Qt::AlignRight | Qt::AlignVCenter};
    money.format = moneyText;
    money.background = light;
    GridColumn hours{QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), Qt::AlignCenter};
    hours.background = light;
    GridColumn perHour{QStringLiteral("average_price"), QStringLiteral("Час (р.)"), Qt::AlignCenter};
    perHour.format = moneyText;
    perHour.background = light;
    QVector<GridColumn> cols{{QStringLiteral("fio"), QStringLiteral("Фамилия И. О.")},
                             {QStringLiteral("s_night"), QStringLiteral(" "), Qt::AlignCenter}};
    for (int d = 1; d <= 31; ++d)
        cols.push_back({QStringLiteral("d%1").arg(d), QString::number(d), Qt::AlignCenter});
    cols << money << hours << perHour;
    return cols;
}

} // namespace

TForm27::TForm27(QWidget* parent)
    : FormBase(parent), H_Tabel0(conn(), pieceWorkSql()), H_Tabel7777(conn(), auxiliarySql(7777)),
      H_Tabel7778(conn(), auxiliarySql(7778)), H_Tabel_all(conn(), generalSql()),
      price(conn(), {kPieceTotal}), price7(conn(), {kAuxTotal}), price8(conn(), {kAverageTotal}),
      all_price(conn(), kAllTotal) {
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Табель сделка (27)"));
    setDialogFrame();

    // Creates one model per timesheet query. The first one, piece work, is what modelOf falls back
    // on; the four price queries get no model.
    for (Dataset* ds : {&H_Tabel0, &H_Tabel7777, &H_Tabel7778, &H_Tabel_all})
        m_models << new DatasetModel(*ds, timesheetColumns(), this);
    // Stays piece work until openForMode chooses a mode.
    m_current = &H_Tabel0;

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Табель"));
    DBGrid1->setSource(m_models[0]);
    // Widths: 160 for the name, 36 for day/night, 25 for each day and 72 for each total, with the
    // last column stretched.
    DBGrid1->setColumnWidth(0, 160);
    DBGrid1->setColumnWidth(kNightColumn, 36);
    for (int c = kFirstDayColumn; c < kFirstDayColumn + 31; ++c)
        DBGrid1->setColumnWidth(c, 25);
    for (int c = kFirstDayColumn + 31; c <= kPerHourColumn; ++c)
        DBGrid1->setColumnWidth(c, 72);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    ComboBox1 = PeriodLists::makeMonthList(this);
    // year() reads 0 from this list while it is empty.
    DBLookupComboBox1 = PeriodLists::makeYearList(this);

    auto* panel = new QHBoxLayout;
    panel->addWidget(ComboBox1);
    panel->addWidget(DBLookupComboBox1);
    // Adds a caption and a value label to the panel and returns the value label, which openTotals
    // fills; the buddy ties the caption to the value.
    const auto total = [this, panel](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, this);
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        value->setAccessibleName(caption);
        value->setMinimumWidth(90);
        label->setBuddy(value);
        panel->addSpacing(12);
        panel->addWidget(label);
        panel->addWidget(value);
        return value;
    };
    // DBText1 shows price8 (7778), DBText2 price7 (7777), DBText3 the piece-work price and DBText4
    // the combined total.
    DBText1 = total("DBText1", QStringLiteral("Ср. сдел.:"));
    DBText2 = total("DBText2", QStringLiteral("Хоз. работы:"));
    DBText3 = total("DBText3", QStringLiteral("Сделка:"));
    DBText4 = total("DBText4", QStringLiteral("Итого:"));
    panel->addStretch();

    Button1 = makeButton("Button1", QStringLiteral("Перестроить"));
    Button2 = makeButton("Button2", QStringLiteral("Обновить"));
    Button3 = makeButton("Button3", QStringLiteral("Excel"));
    Button5 = makeButton("Button5", QStringLiteral("Печать"));
    Button5->hide(); // printing this timesheet is not done from here
    Button4 = makeButton("Button4", QStringLiteral("Выход"));
    // With autoDefault off, Enter in a list does not press the focused button.
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5})
        b->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    QHBoxLayout* bar = commandBar({Button1, Button2, Button3, ProgressBar1, Button5}, Button4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(panel);
    layout->addLayout(bar);
    setFixedSize(1240, 640);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm27::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm27::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm27::Button3Click);
    // Both lists re-read the month on each change; openForMode blocks the month list while it sets
    // it.
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm27::SelectMonth);
    connectGuarded(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &TForm27::SelectMonth);
    // Exit goes through reject and so through done, which refuses to close while a command runs.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form27) Form27 = this;
}

TForm27::~TForm27() {
    // Releases all eight queries, the totals included.
    for (Dataset* ds :
         {&H_Tabel0, &H_Tabel7777, &H_Tabel7778, &H_Tabel_all, &price, &price7, &price8, &all_price})
        ds->release();
    if (Form27 == this) Form27 = nullptr;
}

// Finds the model built over ds; any other dataset gets the first, piece-work model.
DatasetModel* TForm27::modelOf(const Dataset& ds) const {
    for (DatasetModel* m : m_models)
        if (&m->dataset() == &ds) return m;
    return m_models[0];
}

int TForm27::month() const {
    return PeriodLists::month(ComboBox1);
}

int TForm27::year() const {
    return PeriodLists::year(DBLookupComboBox1);
}

QString TForm27::timesheetName() const {
    QString name = windowTitle();
    // The suffix " (27)" is five characters, so "Табель сделка (27)" becomes "Табель сделка";
    // every caption openForMode sets ends with it.
    name.chop(QStringLiteral(" (27)").size());
    return name;
}

void TForm27::showColumnsOfMode(bool nightShown, bool perHourShown) {
    DBGrid1->setColumnShown(kNightColumn, nightShown);
    DBGrid1->setColumnShown(kPerHourColumn, perHourShown);
}

int TForm27::openForMode(FormBase* caller, int mode) {
    struct Kind {
        Dataset* query;
        QString caption;
        bool night;
        bool perHour;
    };
    // Any mode other than the three tested below gets piece work.
    Kind kind{&H_Tabel0, QStringLiteral("Табель сделка (27)"), false, true};
    if (mode == AuxiliaryWorks)
        kind = {&H_Tabel7777, QStringLiteral("Табель хоз. работы (27)"), true, true};
    else if (mode == AveragePieceRate)
        kind = {&H_Tabel7778, QStringLiteral("Табель ср. сдельная (27)"), true, true};
    else if (mode == General)
        kind = {&H_Tabel_all, QStringLiteral("Общий табель (27)"), false, false};

    // Tag keeps the mode, and the export reads it to choose its columns.
    Tag = mode;
    setWindowTitle(kind.caption);
    m_current = kind.query;
    DBGrid1->setSource(modelOf(*m_current));
    showColumnsOfMode(kind.night, kind.perHour);

    const QDate today = QDate::currentDate();
    {
        // The blocker stops the month change from running SelectMonth before the year list is
        // filled; January is index 0.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(today.month() - 1);
    }
    PeriodLists::fillYears(DBLookupComboBox1, today.year());
    // Read explicitly, because the blocked month change read nothing.
    SelectMonth();

    const int result = caller ? caller->showChild(this) : Messages::execModal(this);

    // Once the window has closed, both optional columns are shown again and the mode's result is
    // closed.
    showColumnsOfMode(true, true);
    m_current->close();
    return result;
}

void TForm27::FormActivate() {
    // Activation rebinds the grid to the current mode's model.
    DBGrid1->setSource(modelOf(*m_current));
}

void TForm27::done(int result) {
    // A long command still running keeps its window until it ends.
    if (m_busy) return;
    // The export's progress rewrites this caption, so it is reset before closing.
    Button3->setText(QStringLiteral("Excel"));
    FormBase::done(result);
}

void TForm27::openTimesheet() {
    Dataset& ds = *m_current;
    // Closed first, so that without a year the grid stays empty instead of keeping the previous
    // month.
    ds.close();
    if (year() == 0) return;
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month(), year());
    ds.setParam(QStringLiteral("i_month"), month());
    ds.setParam(QStringLiteral("i_year"), year());
    // The general query has four date pairs and the others three; i = 0 sets d_date1 to upper and
    // d_date2 to lower, and i = 3 sets d_date7 and d_date8.
    const int pairs = &ds == &H_Tabel_all ? 4 : 3;
    for (int i = 0; i < pairs; ++i) {
        ds.setParam(QStringLiteral("d_date%1").arg(2 * i + 1), b.upper);
        ds.setParam(QStringLiteral("d_date%1").arg(2 * i + 2), b.lower);
    }
    ds.open();
}

void TForm27::openTotals() {
    // Without a year nothing is reopened, and the labels keep the text they had.
    if (year() == 0) return;
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month(), year());
    // All four queries share d_date1 and d_date2; all_price alone also needs d_date3 and d_date4.
    for (Dataset* ds : {&price, &price7, &price8, &all_price}) {
        ds->close();
        ds->setParam(QStringLiteral("d_date1"), b.upper);
        ds->setParam(QStringLiteral("d_date2"), b.lower);
    }
    all_price.setParam(QStringLiteral("d_date3"), b.upper);
    all_price.setParam(QStringLiteral("d_date4"), b.lower);
    const std::pair<Dataset*, QLabel*> totals[] = {
        {&price8, DBText1}, {&price7, DBText2}, {&price, DBText3}, {&all_price, DBText4}};
    for (const auto& [ds, label] : totals) {
        ds->open();
        // A null sum shows as empty text; all_price coalesces, so an empty month shows "0.00"
        // there.
        label->setText(moneyText(ds->value(QStringLiteral("price"))));
    }
}

void TForm27::prepareDayColumns() {
    if (year() == 0) return;
    // For example, if daysIn gives 28, days 29–31 (grid columns 30–32) are hidden.
    const int days = TimesheetPeriod::daysIn(month(), year());
    DatasetModel* model = modelOf(*m_current);
    for (int d = 1; d <= 31; ++d) {
        const int column = kFirstDayColumn + d - 1;
        DBGrid1->setColumnShown(column, d <= days);
        // Hidden days get an invalid colour, which means the header's own.
        model->setColumnColour(column,
                               d <= days ? TimesheetPeriod::dayTitleColour(d, month(), year()) : QColor());
    }
}

void TForm27::SelectMonth() {
    // Rebinding first makes the grid show the current mode's model before the reopen.
    DBGrid1->setSource(modelOf(*m_current));
    openTimesheet();
    openTotals();
    prepareDayColumns();
}

void TForm27::Button2Click() {
    // Keeps the 1-based position; if the reload brings fewer lines, the line stays where open left
    // it.
    const int recNo = m_current->recNo();
    m_current->close();
    m_current->open();
    if (recNo > 0 && recNo <= m_current->recordCount()) m_current->setRecNo(recNo);
}

void TForm27::Button1Click() {
    const int m = month();
    const int y = year();
    if (y == 0) {
        // Without a year the month cannot be told from the same month of other years.
        Messages::error(QStringLiteral("Не выбран год."));
        return;
    }
    BusyWindow busy(this);
    // m_busy stays true until the function returns on any path, so done refuses to close the
    // window meanwhile.
    const QScopedValueRollback<bool> busyFlag(m_busy, true);
    const int days = TimesheetPeriod::daysIn(m, y);
    // The bar only marks the start and the end, because the rebuild is a single call.
    ProgressBar1->setRange(0, days);
    ProgressBar1->setValue(1);
    ProgressBar1->show();
    // Hides the bar on every exit, including an early return.
    struct HideAfter {
        QProgressBar* bar;
        ~HideAfter() { bar->hide(); }
    } hideAfter{ProgressBar1};
    // Lets the bar paint before the blocking rebuild.
    QCoreApplication::processEvents();
    // The month's auxiliary rows are made again from the records at once: a refused statement
    // leaves them as they were, and the grid keeps showing them.
    MonthRebuild::auxiliary(m, y);
    ProgressBar1->setValue(days);
    // Reloads the current mode's query and keeps the line; the rebuild itself is always the
    // auxiliary one, whatever the mode.
    Button2Click();
}

void TForm27::Button3Click() {
    const Dataset& ds = *m_current;
    const int m = month();
    const int y = year();
    BusyWindow busy(this);
    const QScopedValueRollback<bool> busyFlag(m_busy, true);
    SpreadsheetWriter excel(SpreadsheetWriter::Variant::C);
    excel.setTitle(
        QStringLiteral("%1 %2 %3").arg(timesheetName(), TimesheetPeriod::monthName(m).toLower()).arg(y));
    // If no workbook opens, the function gives up; the busy flag is restored by its rollback.
    if (excel.OpenWorkbook() == -1) return;
    // The sheet stays hidden while it is filled and is shown at the end.
    excel.SetVisible(false);
    const int lines = ds.recordCount();
    Button3->setText(QStringLiteral("Excel (0 из %1)").arg(lines));
    // The general mode has no per-hour field, and only the two auxiliary modes have day and night
    // lines.
    const bool perHour = Tag != General;
    const bool night = Tag == AuxiliaryWorks || Tag == AveragePieceRate;

    // Row 1 holds the title and row 2 the headers, with data from row 3. Columns are 1 name, 2
    // night, 3–33 days, 34 hours, 35 money and 36 per hour, so hours come before money, unlike the
    // grid.
    excel.WriteCell(1, 1, 1, QStringLiteral("%1 %2").arg(TimesheetPeriod::monthName(m)).arg(y), true, true,
                    true);
    excel.WriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int d = 1; d <= 31; ++d)
        excel.WriteCell(1, d + 2, 2, QString::number(d), false, true, true);
    excel.WriteCell(1, 34, 2, QStringLiteral("Итого (ч.)"), true, true, true);
    excel.WriteCell(1, 35, 2, QStringLiteral("Итого (р.)"), true, true, true);
    if (perHour) excel.WriteCell(1, 36, 2, QStringLiteral("Час (р.)"), true, true, true);

    // The lines are read by number: the grid's current line stays where the user left it.
    for (int row = 0; row < lines; ++row) {
        // Row 0 goes to sheet row 3, so sheetRow − 2 counts the lines written.
        const int sheetRow = row + 3;
        const auto value = [&ds, row](const QString& field) { return ds.valueAt(row, field); };
        excel.WriteCell(1, 1, sheetRow, cellText(value(QStringLiteral("fio")), false), true, true, false);
        if (night)
            excel.WriteCell(1, 2, sheetRow, cellText(value(QStringLiteral("s_night")), false), true, true,
                            false);
        for (int d = 1; d <= 31; ++d)
            excel.WriteCell(1, d + 2, sheetRow, cellText(value(QStringLiteral("d%1").arg(d)), false), false,
                            true, false);
        excel.WriteCell(1, 34, sheetRow, cellText(value(QStringLiteral("i_time")), false), false, true,
                        false);
        excel.WriteCell(1, 35, sheetRow, cellText(value(QStringLiteral("f_price")), true), false, true,
                        false);
        if (perHour)
            excel.WriteCell(1, 36, sheetRow, cellText(value(QStringLiteral("average_price")), true), false,
                            true, false);
        Button3->setText(QStringLiteral("Excel (%1 из %2)").arg(sheetRow - 2).arg(lines));
        // Keeps the caption repainting; a close asked for meanwhile is refused by done because
        // m_busy is set.
        QCoreApplication::processEvents();
    }
    excel.SetVisible(true);
    // Stores the saved file's path.
    m_lastExport = excel.savedFile();
}
