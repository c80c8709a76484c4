/*
 * Shows one month's pay by group and worker in a grouped grid and exports it to a spreadsheet. The
 * constructor ties the H_Tabel query to a GroupedModel that groups lines by id_nom. openFromMenu
 * sets today's month and year, then SelectMonth fills the date parameters and opens the query.
 * Button1Click reads the month again and keeps the user's line. Button2Click walks the query's
 * lines by number, writing group titles, worker lines, one "ИТОГО:" per group and a grand total.
 * While an export runs, m_busy makes done ignore any attempt to close the window.
 */
#include "timesheets/Unit30.h"

#include "db/Statements.h"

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

// Set to the first window built; the destructor clears it only when that window is the one going
// away.
TForm30* Form30 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// Money of the month per group and worker. Each half adds up a group's, worker's and day's money
// (auxiliary work, shift records), rounded to kopecks; the month's line adds the days of both.
// A line is a worker's (by id), so namesakes keep lines of their own; a worker no longer in the
// plant's list is named from the ERP people or by his number. Money the views give without a
// group stands under "Без группы", after the groups.
const QStringList kPayrollSql = {
    QStringLiteral("select coalesce(p.fio, (select c.s_caption from cmn_contractor.person c where "
                   "c.s_code::t_id = slct.id_p), 'Работник № ' || slct.id_p) fio,"),
    QStringLiteral("slct.id_p::integer id_p, coalesce(i.s_caption, 'Без группы') s_nom, "
                   "coalesce(i.id, 0) id_nom,"),
    QStringLiteral("sum(slct.sum)::numeric(15,2) sum_all, (sum(slct.sum)/1.2)::numeric(15,2) sum_all_12"),
    QStringLiteral("from (select nf.id_nom, nf.id_p, sum(nf.f_sum)::numeric(15,2) as sum, nf.d_date"),
    QStringLiteral("  from accounts_dep.v_nom_f nf where nf.d_date<:data2 and nf.d_date>=:data1"),
    QStringLiteral("  group by nf.id_nom, nf.id_p, nf.d_date"),
    QStringLiteral("union all"),
    QStringLiteral("select ns.id_nom, ns.id_p, sum(ns.f_sum)::numeric(15,2) as sum, ns.d_date"),
    QStringLiteral("  from accounts_dep.v_nom_s ns where ns.d_date<:data4 and ns.d_date>=:data3"),
    QStringLiteral("  group by ns.id_nom, ns.id_p, ns.d_date) slct"),
    QStringLiteral("left join cmn_classifier.item i on i.id = slct.id_nom"),
    QStringLiteral("left join accounts_dep.person p on p.id = slct.id_p"),
    QStringLiteral("group by slct.id_p, i.id, i.s_caption, p.fio"),
    QStringLiteral("order by i.id is null, s_nom, fio, id_p"),
};
const Statements::Registered kStatements{kPayrollSql.join(QLatin1Char('\n'))};

// Grid columns; the group's name is its title line, not a column.
constexpr int kNameColumn = 0;
// Indexes into payrollColumns(): name, "Сумма", "Сумма без РК", in that order.
constexpr int kSumColumn = 1;
constexpr int kSumWithoutCoefficientColumn = 2;

// Money as the office reads it: two decimals; empty for no value.
QString moneyText(const QVariant& v) {
    // A missing sum shows as an empty cell rather than "0.00".
    if (!v.isValid() || v.isNull()) return {};
    return QString::number(v.toDouble(), 'f', 2);
}

QVector<GridColumn> payrollColumns() {
    GridColumn sum{QStringLiteral("sum_all"), QStringLiteral("Сумма"), Qt::AlignRight | Qt::AlignVCenter};
    sum.format = moneyText;
    GridColumn sum12{QStringLiteral("sum_all_12"), QStringLiteral("Сумма без РК"),
                     Qt::AlignRight | Qt::AlignVCenter};
    sum12.format = moneyText;
    return {{QStringLiteral("fio"), QStringLiteral("Фамилия И.О.")}, sum, sum12};
}

} // namespace

TForm30::TForm30(QWidget* parent) : FormBase(parent), H_Tabel(conn(), kPayrollSql) {
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("Общий табель ЗП (30)"));
    setDialogFrame();

    // Lines are grouped by id_nom, each group is titled with s_nom in the name column, and both
    // money columns are listed for the group's totals.
    m_model =
        new GroupedModel(H_Tabel, payrollColumns(),
                         GroupedModel::Layout{QStringLiteral("id_nom"), QStringLiteral("s_nom"), kNameColumn,
                                              QList<int>{kSumColumn, kSumWithoutCoefficientColumn}},
                         this);
    DBGridEh1 = new GroupedGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("Общий табель ЗП"));
    DBGridEh1->setSource(m_model);
    DBGridEh1->setColumnWidth(kNameColumn, 260);
    DBGridEh1->setColumnWidth(kSumColumn, 120);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);

    ComboBox1 = PeriodLists::makeMonthList(this);
    DBLookupComboBox1 = PeriodLists::makeYearList(this);

    Button1 = makeButton("Button1", QStringLiteral("Обновить"));
    Button2 = makeButton("Button2", QStringLiteral("Excel"));
    Button3 = makeButton("Button3", QStringLiteral("Выход"));
    for (QPushButton* b : {Button1, Button2, Button3})
        b->setAutoDefault(false);

    QHBoxLayout* bar = commandBar({ComboBox1, DBLookupComboBox1, Button1, Button2}, Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bar);
    resize(620, 600);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm30::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm30::Button2Click);
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm30::SelectMonth);
    connectGuarded(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &TForm30::SelectMonth);
    // Exit goes straight to reject, which passes through done, so it too is ignored while an
    // export runs.
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form30) Form30 = this;
}

TForm30::~TForm30() {
    // Releases the query before the window and its model are destroyed.
    H_Tabel.release();
    if (Form30 == this) Form30 = nullptr;
}

int TForm30::month() const {
    return PeriodLists::month(ComboBox1);
}

int TForm30::year() const {
    return PeriodLists::year(DBLookupComboBox1);
}

int TForm30::openFromMenu(FormBase* caller) {
    const QDate today = QDate::currentDate();
    {
        // Blocked so that setting the month alone does not open the query; SelectMonth is called
        // explicitly once both lists are set.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(today.month() - 1);
    }
    PeriodLists::fillYears(DBLookupComboBox1, today.year());
    SelectMonth();
    const int result = caller ? caller->showChild(this) : Messages::execModal(this);
    // After the window returns, the query is closed, so the model holds no rows until the next
    // opening.
    H_Tabel.close();
    return result;
}

void TForm30::done(int result) {
    // An export still running keeps its window until it ends.
    if (m_busy) return;
    // Puts back the button's label, which the export replaces with its "Excel (n из ...)" progress
    // text.
    Button2->setText(QStringLiteral("Excel"));
    FormBase::done(result);
}

void TForm30::SelectMonth() {
    H_Tabel.close();
    // With no year chosen, the query stays closed and the grid is empty.
    if (year() == 0) return;
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(month(), year());
    // Both halves of the union take the same month: data1/data2 bound v_nom_f and data3/data4
    // bound v_nom_s, with the lower bound included and the upper one excluded.
    H_Tabel.setParam(QStringLiteral("data1"), b.lower);
    H_Tabel.setParam(QStringLiteral("data2"), b.upper);
    H_Tabel.setParam(QStringLiteral("data3"), b.lower);
    H_Tabel.setParam(QStringLiteral("data4"), b.upper);
    H_Tabel.open();
}

void TForm30::Button1Click() {
    // The records may have changed since the month was chosen: read it again, on the same line.
    const int recNo = H_Tabel.recNo();
    SelectMonth();
    if (recNo > 0 && recNo <= H_Tabel.recordCount()) H_Tabel.setRecNo(recNo);
}

void TForm30::Button2Click() {
    const Dataset& ds = H_Tabel;
    const int m = month();
    const int y = year();
    BusyWindow busy(this);
    // m_busy stays true until the function returns, the early return on a failed workbook
    // included.
    const QScopedValueRollback<bool> busyFlag(m_busy, true);
    SpreadsheetWriter excel(SpreadsheetWriter::Variant::C);
    excel.setTitle(
        QStringLiteral("Общий табель ЗП %1 %2").arg(TimesheetPeriod::monthName(m).toLower()).arg(y));
    // -1 means no workbook was opened; the export stops and m_lastExport keeps its old value.
    if (excel.OpenWorkbook() == -1) return;
    excel.SetVisible(false);
    Button2->setText(QStringLiteral("Excel (0 из ...)"));
    // Lets the window repaint the progress label before the long write starts.
    QCoreApplication::processEvents();

    // Row 1 holds the month and year, and row 2 holds the headings; the text-or-number flag and
    // the bold flag follow the same pattern as the calls below.
    excel.WriteCell(1, 1, 1, QStringLiteral("%1 %2").arg(TimesheetPeriod::monthName(m)).arg(y), true, true,
                    true);
    excel.WriteCell(1, 1, 2, QStringLiteral("Общая ЗП"), true, true, true);
    excel.WriteCell(1, 2, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    excel.WriteCell(1, 3, 2, QStringLiteral("Сумма (р.)"), true, true, true);
    excel.WriteCell(1, 4, 2, QStringLiteral("Сумма без РК (р.)"), true, true, true);

    const auto text = [&ds](int line, const char* field) {
        return ds.valueAt(line, QLatin1String(field)).toString().trimmed();
    };
    const auto money = [&ds](int line, const char* field) {
        return ds.valueAt(line, QLatin1String(field)).toDouble();
    };
    // Sums are written as number cells of two decimals.
    const auto sumCell = [&excel](int column, int row, double value) {
        excel.WriteCell(1, column, row, QString::number(value, 'f', 2), false, true, true);
    };

    const int lines = ds.recordCount();
    // Row 3 takes the first group's title, and the worker lines start at row 4.
    int row = 3;
    QVariant group;
    if (lines > 0) {
        excel.WriteCell(1, 1, row, text(0, "s_nom"), true, true, true);
        group = ds.valueAt(0, QStringLiteral("id_nom"));
    }
    ++row;
    double sum = 0, sum12 = 0, total = 0, total12 = 0;
    // Writes the group's sums on the current row, adds them to the grand totals and zeroes them
    // for the next group.
    const auto closeGroup = [&] {
        excel.WriteCell(1, 2, row, QStringLiteral("ИТОГО:"), true, true, true);
        sumCell(3, row, sum);
        sumCell(4, row, sum12);
        total += sum;
        total12 += sum12;
        sum = sum12 = 0;
        ++row;
    };
    // The lines are read by number: the grid's current line stays where the user left it.
    for (int line = 0; line < lines; ++line) {
        const QVariant lineGroup = ds.valueAt(line, QStringLiteral("id_nom"));
        // Groups are compared by id, so two groups with the same name get separate sections.
        // Example: group A with two workers fills rows 4–5, its "ИТОГО:" row 6, group B's title
        // row 7 and its first worker row 8.
        if (lineGroup != group) {
            closeGroup();
            excel.WriteCell(1, 1, row, text(line, "s_nom"), true, true, true);
            group = lineGroup;
            ++row;
        }
        excel.WriteCell(1, 2, row, text(line, "fio"), true, true, false);
        excel.WriteCell(1, 3, row, moneyText(ds.valueAt(line, QStringLiteral("sum_all"))), false, true,
                        false);
        excel.WriteCell(1, 4, row, moneyText(ds.valueAt(line, QStringLiteral("sum_all_12"))), false, true,
                        false);
        sum += money(line, "sum_all");
        sum12 += money(line, "sum_all_12");
        ++row;
        Button2->setText(QStringLiteral("Excel (%1 из ...)").arg(row - 3));
        QCoreApplication::processEvents();
    }
    // Closes the last group; the grand total then goes on the row after it.
    closeGroup();
    excel.WriteCell(1, 1, row, QStringLiteral("ИТОГО:"), true, true, true);
    sumCell(3, row, total);
    sumCell(4, row, total12);
    excel.SetVisible(true);
    // Records the file the writer saved, so callers can read it through lastExport().
    m_lastExport = excel.savedFile();
}
