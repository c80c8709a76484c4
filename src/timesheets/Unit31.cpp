#include "timesheets/Unit31.h"

#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "timesheets/PeriodLists.h"
#include "timesheets/TimesheetPeriod.h"
#include "ui/BusyWindow.h"
#include "ui/GroupedGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

TForm31* Form31 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// Grid columns: the group (hidden, the grouping level), name, day/night, the 31 days, then
// money, hours and money per hour.
constexpr int kGroupColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kNightColumn = 2;
constexpr int kFirstDayColumn = 3;
constexpr int kMoneyColumn = 34;
constexpr int kPerHourColumn = 36;

// Sheet columns of the export: group names and the section title, worker, day/night, the days
// 1 … 31, hours, money, money per hour.
constexpr int kSheetGroup = 1;
constexpr int kSheetName = 2;
constexpr int kSheetNight = 3;
constexpr int kSheetFirstDay = 4;
constexpr int kSheetHours = 35;
constexpr int kSheetMoney = 36;
constexpr int kSheetPerHour = 37;

// The lines of one kind of work (7777 auxiliary works, 7778 average piece rate) by group,
// worker and day/night. Hours and money are the line's group's; the money per hour is the
// worker's over all groups; f_price_nom is the group's money from all its records of the
// month, whoever did them. Lines are sorted by group name, then group, so that two groups of
// one name never interleave, then by worker, day before night. A worker the ERP knows under an id
// of its own is found by his code, as the journal finds him.
QStringList groupSql(int type) {
    const QString t = QString::number(type);
    QStringList lines{
        QString(),
        QStringLiteral("select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, "),
        QStringLiteral("case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,"),
        QStringLiteral("(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and "
                       "f.d_date>=:d_date2 and f.id_p=h.w_id and f.id_o=%1 and f.i_night=h.i_night and "
                       "f.id_nom=h.id_nom) i_time,")
            .arg(t),
        QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                       "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=h.w_id and f.id_o=%1 and "
                       "f.i_night=h.i_night and f.id_nom=h.id_nom) f_price,")
            .arg(t),
        QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                       "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
        QStringLiteral("from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and "
                       "f.id_p=h.w_id and f.id_o=%1 and f.i_night=h.i_night) average_price,")
            .arg(t),
        QStringLiteral("(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) from accounts_dep.fatigue f3 "
                       "where f3.d_date<:d_date7 and f3.d_date>=:d_date8 and f3.id_nom=h.id_nom and "
                       "f3.id_o=%1) f_price_nom,")
            .arg(t),
    };
    for (int d = 1; d <= 31; ++d)
        lines << QStringLiteral("sum(h.d%1) d%1,").arg(d);
    lines << QStringLiteral("h.w_id id, h.i_type")
          << QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i")
          << QStringLiteral("where h.year=:i_year and h.month=:i_month and (h.w_id=p.id or "
                            "p.s_code::t_id=h.w_id) and i_type=%1 and h.id_nom=i.id")
                 .arg(t)
          << QStringLiteral("group by h.w_id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption")
          << QStringLiteral("order by s_nom, id_nom, fio, i_night");
    return lines;
}

// Money as the office reads it: two decimals; empty for no value.
QString moneyText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    return QString::number(v.toDouble(), 'f', 2);
}

// A value as the export writes it: money with two decimals, the rest as it is; empty for none.
QString cellText(const QVariant& v, bool money = false) {
    if (!v.isValid() || v.isNull()) return {};
    return money ? moneyText(v) : v.toString().trimmed();
}

// Kopecks of an amount, so that adding up the groups' money stays exact.
qint64 kopecks(const QVariant& v) {
    return v.isValid() && !v.isNull() ? qRound64(v.toDouble() * 100.0) : 0;
}

QString amountText(qint64 kopecks) {
    return QString::number(double(kopecks) / 100.0, 'f', 2);
}

QVector<GridColumn> groupedColumns() {
    GridColumn group{QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр.")};
    group.visible = false;
    QVector<GridColumn> cols{group,
                             {QStringLiteral("fio"), QStringLiteral("Фамилия И.О.")},
                             {QStringLiteral("s_night"), QStringLiteral("!"), Qt::AlignCenter}};
    for (int d = 1; d <= 31; ++d)
        cols.push_back({QStringLiteral("d%1").arg(d), QString::number(d), Qt::AlignCenter});
    GridColumn money{QStringLiteral("f_price"), QStringLiteral("Итого (р.)"),
                     Qt::AlignRight | Qt::AlignVCenter};
    money.format = moneyText;
    GridColumn hours{QStringLiteral("i_time"), QStringLiteral("Итого (ч.)"), Qt::AlignCenter};
    GridColumn perHour{QStringLiteral("average_price"), QStringLiteral("Час (р.)"), Qt::AlignCenter};
    perHour.format = moneyText;
    cols << money << hours << perHour;
    return cols;
}

} // namespace

TForm31::TForm31(QWidget* parent)
    : FormBase(parent), H_Tabel_7777(conn(), groupSql(7777)), H_Tabel_7778(conn(), groupSql(7778)) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Табель по номенклатурным группам (31)"));
    setDialogFrame();

    // Groups are told apart by id: two groups of one name stay two groups; the footer adds up
    // the lines' money.
    const GroupedModel::Layout layout{
        QStringLiteral("id_nom"), QStringLiteral("s_nom"), kNameColumn, {kMoneyColumn}};
    for (Dataset* ds : {&H_Tabel_7777, &H_Tabel_7778})
        m_models << new GroupedModel(*ds, groupedColumns(), layout, this);
    m_current = &H_Tabel_7777;

    DBGridEh1 = new GroupedGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("Табель по номенклатурным группам"));
    DBGridEh1->setSource(m_models[0]);
    DBGridEh1->setColumnWidth(kNameColumn, 160);
    DBGridEh1->setColumnWidth(kNightColumn, 36);
    for (int c = kFirstDayColumn; c < kFirstDayColumn + 31; ++c)
        DBGridEh1->setColumnWidth(c, 25);
    for (int c = kMoneyColumn; c <= kPerHourColumn; ++c)
        DBGridEh1->setColumnWidth(c, 72);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);

    ComboBox1 = PeriodLists::makeMonthList(this);
    DBLookupComboBox1 = PeriodLists::makeYearList(this);

    Button1 = makeButton("Button1", QStringLiteral("Обновить"));
    Button2 = makeButton("Button2", QStringLiteral("Excel"));
    Button3 = makeButton("Button3", QStringLiteral("Выход"));
    for (QPushButton* b : {Button1, Button2, Button3})
        b->setAutoDefault(false);

    QHBoxLayout* bar = commandBar({ComboBox1, DBLookupComboBox1, Button1, Button2}, Button3);

    auto* box = new QVBoxLayout(this);
    box->addWidget(DBGridEh1, 1);
    box->addLayout(bar);
    setFixedSize(1280, 640);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm31::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm31::Button2Click);
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm31::SelectMonth);
    connectGuarded(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &TForm31::SelectMonth);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form31) Form31 = this;
}

TForm31::~TForm31() {
    for (Dataset* ds : {&H_Tabel_7777, &H_Tabel_7778})
        ds->release();
    if (Form31 == this) Form31 = nullptr;
}

GroupedModel* TForm31::modelOf(const Dataset& ds) const {
    return &ds == &H_Tabel_7778 ? m_models[1] : m_models[0];
}

GroupedModel* TForm31::grouped() const {
    return modelOf(*m_current);
}

int TForm31::month() const {
    return PeriodLists::month(ComboBox1);
}

int TForm31::year() const {
    return PeriodLists::year(DBLookupComboBox1);
}

QString TForm31::timesheetName() const {
    QString name = windowTitle();
    name.chop(QStringLiteral(" (31)").size());
    return name;
}

int TForm31::openForMode(FormBase* caller, int mode) {
    const bool average = mode == AveragePieceRate;
    Tag = average ? AveragePieceRate : AuxiliaryWorks;
    setWindowTitle(average ? QStringLiteral("Табель по ном. гр. ср. сдельная (31)")
                           : QStringLiteral("Табель по ном. гр. хоз. работы (31)"));
    m_current = average ? &H_Tabel_7778 : &H_Tabel_7777;
    DBGridEh1->setSource(modelOf(*m_current));

    const QDate today = QDate::currentDate();
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(today.month() - 1);
    }
    PeriodLists::fillYears(DBLookupComboBox1, today.year());
    SelectMonth();

    const int result = caller ? caller->showChild(this) : Messages::execModal(this);

    m_current->close();
    return result;
}

void TForm31::done(int result) {
    // An export still running keeps its window until it ends.
    if (m_busy) return;
    FormBase::done(result);
}

void TForm31::openTimesheet() {
    Dataset& ds = *m_current;
    ds.close();
    if (year() == 0) return;
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month(), year());
    ds.setParam(QStringLiteral("i_month"), month());
    ds.setParam(QStringLiteral("i_year"), year());
    for (int i = 0; i < 4; ++i) {
        ds.setParam(QStringLiteral("d_date%1").arg(2 * i + 1), b.upper);
        ds.setParam(QStringLiteral("d_date%1").arg(2 * i + 2), b.lower);
    }
    ds.open();
}

void TForm31::colourDayColumns() {
    if (year() == 0) return;
    const int days = TimesheetPeriod::daysIn(month(), year());
    // Days past the month's end keep their place: their values unseen on the grid's
    // background, their titles greyed.
    const QColor unseen = DBGridEh1->palette().color(QPalette::Base);
    const QColor silver(0xC0, 0xC0, 0xC0);
    GroupedModel* model = modelOf(*m_current);
    for (int d = 1; d <= 31; ++d) {
        const int column = kFirstDayColumn + d - 1;
        if (d <= days)
            model->setColumnColour(column, TimesheetPeriod::dayTitleColour(d, month(), year()));
        else
            model->setColumnColour(column, unseen, silver);
    }
}

void TForm31::SelectMonth() {
    DBGridEh1->setSource(modelOf(*m_current));
    openTimesheet();
    colourDayColumns();
}

void TForm31::Button1Click() {
    // The month the window was last opened on, read again; nothing chosen yet: the one shown.
    if (!m_current->param(QStringLiteral("i_year")).isValid()) {
        openTimesheet();
        return;
    }
    m_current->close();
    m_current->open();
}

void TForm31::Button2Click() {
    const Dataset& ds = *m_current;
    const int m = month();
    const int y = year();
    BusyWindow busy(this);
    const QScopedValueRollback<bool> busyFlag(m_busy, true);
    SpreadsheetWriter excel(SpreadsheetWriter::Variant::C);
    excel.setTitle(
        QStringLiteral("%1 %2 %3").arg(timesheetName(), TimesheetPeriod::monthName(m).toLower()).arg(y));
    if (excel.OpenWorkbook() == -1) return;
    excel.SetVisible(false);
    Button2->setText(QStringLiteral("Excel (0 из ...)"));

    const auto text = [&excel](int column, int row, const QString& value, bool bold = false) {
        excel.WriteCell(1, column, row, value, true, true, bold);
    };
    const auto number = [&excel](int column, int row, const QString& value, bool bold = false) {
        excel.WriteCell(1, column, row, value, false, true, bold);
    };

    text(1, 1, QStringLiteral("%1 %2").arg(TimesheetPeriod::monthName(m)).arg(y), true);
    text(kSheetGroup, 2,
         Tag == AveragePieceRate ? QStringLiteral("СР. СДЕЛЬНАЯ") : QStringLiteral("ХОЗ. РАБОТЫ"), true);
    text(kSheetName, 2, QStringLiteral("Фамилия И.О."), true);
    for (int d = 1; d <= 31; ++d)
        number(kSheetFirstDay + d - 1, 2, QString::number(d), true);
    text(kSheetHours, 2, QStringLiteral("Итого (ч.)"), true);
    text(kSheetMoney, 2, QStringLiteral("Итого (р.)"), true);
    text(kSheetPerHour, 2, QStringLiteral("Час (р.)"), true);

    // A section per group, as the grid shows them: its name, its lines, and "ИТОГО:" with the
    // group's money from all its records of the month. The lines come sorted by group name
    // and then group, and a section starts whenever the group changes, so each group's money
    // is counted once in the grand total, however the groups are named.
    const int lines = ds.recordCount();
    const auto value = [&ds](int line, const QString& field) { return ds.valueAt(line, field); };
    qint64 grandTotal = 0;
    const auto closeGroup = [&](int row, const QVariant& groupMoney) {
        text(kSheetName, row, QStringLiteral("ИТОГО:"), true);
        number(kSheetMoney, row, amountText(kopecks(groupMoney)), true);
        grandTotal += kopecks(groupMoney);
    };

    int row = 3;
    QVariant group;
    QVariant groupMoney;
    if (lines > 0) {
        text(kSheetGroup, row, cellText(value(0, QStringLiteral("s_nom"))), true);
        group = value(0, QStringLiteral("id_nom"));
    }
    ++row;
    for (int line = 0; line < lines; ++line) {
        const QVariant lineGroup = value(line, QStringLiteral("id_nom"));
        if (lineGroup != group) {
            closeGroup(row, groupMoney);
            ++row;
            text(kSheetGroup, row, cellText(value(line, QStringLiteral("s_nom"))), true);
            group = lineGroup;
            ++row;
        }
        text(kSheetName, row, cellText(value(line, QStringLiteral("fio"))));
        text(kSheetNight, row, cellText(value(line, QStringLiteral("s_night"))));
        for (int d = 1; d <= 31; ++d)
            number(kSheetFirstDay + d - 1, row, cellText(value(line, QStringLiteral("d%1").arg(d))));
        number(kSheetHours, row, cellText(value(line, QStringLiteral("i_time"))));
        number(kSheetMoney, row, cellText(value(line, QStringLiteral("f_price")), true));
        number(kSheetPerHour, row, cellText(value(line, QStringLiteral("average_price")), true));
        groupMoney = value(line, QStringLiteral("f_price_nom"));
        ++row;
        Button2->setText(QStringLiteral("Excel (%1 из ...)").arg(row - 3));
        QCoreApplication::processEvents();
    }
    closeGroup(row, groupMoney);
    ++row;
    text(kSheetGroup, row, QStringLiteral("ИТОГО:"), true);
    number(kSheetMoney, row, amountText(grandTotal), true);

    excel.SetVisible(true);
    m_lastExport = excel.savedFile();
}
