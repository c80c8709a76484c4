/*
 * Shows a month's hours of the piece-work timesheet on three pages, one per shift, each a grid
 * over one of DataModule6's H_Tabel_1..3 queries. The month and year boxes drive reopenPages(),
 * which sets each query's month parameters, reopens it and recolours the cells for that month.
 * openFromMenu() is the entry point: it fills and sets the boxes quietly, opens the pages once,
 * shows the window and closes the queries afterwards. The other commands rebuild the month from
 * the shift records, print it through Form15, or write it to a spreadsheet. Each of them reads
 * Form15's month query, opened and closed around the command.
 */
#include "timesheets/Unit19.h"

#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "reports/Unit15.h"
#include "timesheets/MonthRebuild.h"
#include "timesheets/TimesheetPeriod.h"
#include "ui/BusyWindow.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

// Points at the first window constructed and is cleared when that window is destroyed.
TForm19* Form19 = nullptr;

namespace {

// Columns of a page: the name, the 31 days, the total.
constexpr int kFirstDay = 1;
// Column 0 is the name, 1..31 are the days and 32 is the total, matching pageColumns().
constexpr int kTotal = 32;

QVector<GridColumn> pageColumns() {
    QVector<GridColumn> cols;
    cols << GridColumn{QStringLiteral("fio"), QStringLiteral("Фамилия И. О.")};
    for (int d = 1; d <= 31; ++d)
        cols << GridColumn{QStringLiteral("d%1").arg(d), QString::number(d), Qt::AlignCenter};
    cols << GridColumn{QStringLiteral("summ"), QStringLiteral("Итого"), Qt::AlignCenter};
    return cols;
}

// One shift's page of the timesheet, its days coloured for the month the window shows.
class ShiftHoursModel : public DatasetModel {
public:
    // m_window is read on every paint, so colours follow whatever month and year the window shows
    // at that moment.
    ShiftHoursModel(Dataset& ds, const TForm19* window, QObject* parent)
        : DatasetModel(ds, pageColumns(), parent), m_window(window) {}

    // The total's background is decided first, for any year. Cells outside 1..31, or with no year
    // chosen, fall to the base model. Of the day cells' roles, only font, text colour and
    // background come from dayCellLook; an invalid colour returns an empty variant, so the view
    // keeps its default.
    QVariant data(const QModelIndex& index, int role) const override {
        const int column = index.column();
        if (index.isValid() && column == kTotal && role == Qt::BackgroundRole)
            return QColor(255, 255, 225); // the total stands out on a light ground
        if (!index.isValid() || column < kFirstDay || column > 31 || m_window->year() <= 0)
            return DatasetModel::data(index, role);
        if (role != Qt::FontRole && role != Qt::ForegroundRole && role != Qt::BackgroundRole)
            return DatasetModel::data(index, role);
        const TForm19::CellLook look =
            TForm19::dayCellLook(dataset().valueAt(index.row(), columns()[column].field), column,
                                 m_window->month(), m_window->year());
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(look.bold);
            return f;
        }
        const QColor c = role == Qt::ForegroundRole ? look.text : look.background;
        return c.isValid() ? QVariant(c) : QVariant();
    }

    // Only day titles get a colour, and only while a year is chosen; titles past the month's end
    // come back grey from dayTitleLook.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && section >= kFirstDay &&
            section <= 31 && m_window->year() > 0) {
            const QColor c = TForm19::dayTitleLook(section, m_window->month(), m_window->year());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        return DatasetModel::headerData(section, orientation, role);
    }

    // The month changed: every cell and title is drawn anew.
    void recolour() {
        // Titles are refreshed even on an empty page; cells only when there are rows, since
        // index(-1, …) would be invalid.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    const TForm19* m_window;
};

Dataset& pageQuery(int shift) {
    // Any shift other than 1 or 2 gets the third page's query.
    return shift == 1 ? DataModule6->H_Tabel_1 : shift == 2 ? DataModule6->H_Tabel_2 : DataModule6->H_Tabel_3;
}

} // namespace

TForm19::TForm19(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Табель по времени"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("Месяц"));
    ComboBox1->addItems(TimesheetPeriod::monthNames());
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setAccessibleName(QStringLiteral("Год"));
    // The years with hours are read when the window is opened; until then this year and the next.
    fillYears(QDate::currentDate().year(), {});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Pointers to the members, so the loop can store each page's grid and model in DBGrid1..3 and
    // DataSource1..3.
    DataGrid** grids[] = {&DBGrid1, &DBGrid2, &DBGrid3};
    DatasetModel** sources[] = {&DataSource1, &DataSource2, &DataSource3};
    for (int shift = 1; shift <= 3; ++shift) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(shift));
        auto* grid = new DataGrid(page);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(shift));
        // The window is both the model's parent and the source of its month and year.
        auto* model = new ShiftHoursModel(pageQuery(shift), this, this);
        grid->setSource(model);
        grid->horizontalHeader()->setDefaultSectionSize(30);
        grid->setColumnWidth(0, 180);
        grid->setColumnWidth(kTotal, 50);
        *grids[shift - 1] = grid;
        *sources[shift - 1] = model;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(grid);
        // The rebuild and Excel commands sit only on the first page.
        if (shift == 1) {
            Button1 = makeButton("Button1", QStringLiteral("Перестроить"));
            ProgressBar1 = new QProgressBar(page);
            ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
            ProgressBar1->setVisible(false);
            Button2 = makeButton("Button2", QStringLiteral("Excel"));
            auto* row = new QHBoxLayout;
            row->addWidget(Button1);
            row->addWidget(ProgressBar1, 1);
            row->addStretch();
            row->addWidget(Button2);
            pageLayout->addLayout(row);
        }
        PageControl1->addTab(page, QStringLiteral("Смена №%1").arg(shift));
    }

    Button3 = makeButton("Button3", QStringLiteral("Обновить"));
    Button4 = makeButton("Button4", QStringLiteral("Печать"));
    Button5 = makeButton("Button5", QStringLiteral("Выход"));
    auto* top = new QHBoxLayout;
    auto* monthLabel = new QLabel(QStringLiteral("&Месяц"), this);
    monthLabel->setBuddy(ComboBox1);
    auto* yearLabel = new QLabel(QStringLiteral("&Год"), this);
    yearLabel->setBuddy(ComboBox2);
    top->addWidget(monthLabel);
    top->addWidget(ComboBox1);
    top->addWidget(yearLabel);
    top->addWidget(ComboBox2);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttonRow({Button3, Button4, Button5}));
    resize(1280, 600);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm19::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm19::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm19::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm19::Button4Click);
    // The exit button is connected directly, outside connectGuarded.
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
    // Either box reopens all three pages. openFromMenu blocks both boxes so that setting the month
    // and year reopens the pages only once.
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm19::selectMonth);
    connectGuarded(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm19::selectMonth);
    if (!Form19) Form19 = this;
}

TForm19::~TForm19() {
    if (Form19 == this) Form19 = nullptr;
}

int TForm19::month() const {
    return ComboBox1->currentIndex() + 1;
}

int TForm19::year() const {
    return ComboBox2->currentData().toInt();
}

// A null value counts as 0 hours. Example in a 30-day month: day 31 gets the window background as
// both text and ground, so it shows nothing. 0 hours is grey text on a weekday and red on a
// weekend. Exactly 8 is bold, more than 8 is bold on the overtime background, and 1..7 is plain in
// the column's colour.
TForm19::CellLook TForm19::dayCellLook(const QVariant& value, int day, int month, int year) {
    const QPalette palette = QApplication::palette();
    if (day > TimesheetPeriod::daysIn(month, year)) // a day the month has not: nothing to read
        return {false, pastMonthEndColour(), pastMonthEndColour()};
    const bool weekend = TimesheetPeriod::isWeekend(day, month, year);
    const QColor columnText = weekend ? QColor(Qt::red) : palette.color(QPalette::WindowText);
    const int hours = value.isNull() ? 0 : value.toInt();
    if (hours == 0) return {false, weekend ? columnText : QColor(Qt::lightGray), {}};
    if (hours == 8) return {true, columnText, {}};
    if (hours > 8) return {true, columnText, overtimeBackground()};
    return {false, columnText, {}};
}

QColor TForm19::dayTitleLook(int day, int month, int year) {
    if (day > TimesheetPeriod::daysIn(month, year)) return QColor(Qt::lightGray);
    return TimesheetPeriod::dayTitleColour(day, month, year);
}

QColor TForm19::pastMonthEndColour() {
    return QApplication::palette().color(QPalette::Window);
}

// Keeps the year already chosen if the box has entries, otherwise uses asked. If that year is not
// in the new list, qMax picks the first entry instead of leaving no selection.
void TForm19::fillYears(int asked, const QList<int>& withData) {
    const int chosen = ComboBox2->count() > 0 ? year() : asked;
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->clear();
    for (int y : TimesheetPeriod::yearList(withData, asked))
        ComboBox2->addItem(QString::number(y), y);
    ComboBox2->setCurrentIndex(qMax(0, ComboBox2->findData(chosen)));
}

void TForm19::chooseYear(int y) {
    // A year not in the list gives index -1, leaving no selection and year() 0.
    ComboBox2->setCurrentIndex(ComboBox2->findData(y));
}

// The month and year are set with signals blocked, and selectMonth() then opens the pages once.
// Whatever the dialog returns, all three page queries are closed afterwards.
int TForm19::openFromMenu(FormBase* caller, const QDate& journalDate) {
    {
        const QSignalBlocker quietMonth(ComboBox1);
        const QSignalBlocker quietYear(ComboBox2);
        fillYears(journalDate.year(), TimesheetPeriod::yearsInHoursGrid());
        chooseYear(journalDate.year());
        ComboBox1->setCurrentIndex(journalDate.month() - 1);
    }
    selectMonth();
    const int result = caller ? caller->showChild(this) : Messages::execModal(this);
    for (int shift = 1; shift <= 3; ++shift)
        pageQuery(shift).close();
    return result;
}

void TForm19::FormActivate() {
    // Restores the caption that Button2Click overwrites with its progress.
    Button2->setText(QStringLiteral("Excel"));
}

// With no year chosen it returns early, so the pages keep what they showed. date1 and date2 are
// the month's bounds as start-of-day date-times, the upper one exclusive.
void TForm19::reopenPages() {
    const int m = month();
    const int y = year();
    if (y <= 0) return;
    const TimesheetPeriod::Bounds b = TimesheetPeriod::bounds(m, y);
    for (int shift = 1; shift <= 3; ++shift) {
        Dataset& q = pageQuery(shift);
        q.close();
        q.setParam(QStringLiteral("mnth"), m);
        q.setParam(QStringLiteral("yea"), y);
        q.setParam(QStringLiteral("date1"), b.lower.startOfDay());
        q.setParam(QStringLiteral("date2"), b.upper.startOfDay());
        q.open();
    }
    for (DatasetModel* source : {DataSource1, DataSource2, DataSource3})
        static_cast<ShiftHoursModel*>(source)->recolour();
}

void TForm19::selectMonth() {
    reopenPages();
}

// Reads all three pages again for the chosen month, picking up changes made elsewhere.
void TForm19::Button3Click() {
    for (int shift = 1; shift <= 3; ++shift)
        pageQuery(shift).close();
    reopenPages();
}

void TForm19::Button1Click() {
    const int m = month();
    const int y = year();
    // The pages are closed while the rebuild runs and reopened by AfterRebuild.
    if (y <= 0) return; // no year chosen: nothing is deleted
    BusyWindow busy(this);
    for (int shift = 1; shift <= 3; ++shift)
        pageQuery(shift).close();
    const int days = TimesheetPeriod::daysIn(m, y);
    // The bar shows 1 of the month's days until the single rebuild call returns, then jumps to the
    // end.
    ProgressBar1->setRange(0, days);
    ProgressBar1->setValue(1);
    ProgressBar1->setVisible(true);
    ProgressBar1->repaint();
    // Whatever happens, the bar goes and the pages show what the grid now holds.
    struct AfterRebuild {
        TForm19* w;
        // Runs on the normal path and when MonthRebuild::shifts throws. The reopen is wrapped in
        // guarded, so a failure while reopening is handled there rather than leaving the
        // destructor.
        ~AfterRebuild() {
            w->ProgressBar1->setVisible(false);
            guarded([this] { w->reopenPages(); });
        }
    } after{this};
    // The whole month in one go: the month's piece-work rows are made anew from the records.
    MonthRebuild::shifts(m, y);
    ProgressBar1->setValue(days);
}

namespace {

// The print layout's month query opened for a month, and closed again however the command ends.
class MonthLinesOpen {
public:
    // Requires Form15 to exist. The object cannot be copied, so the shared query is closed only
    // once, by this destructor.
    MonthLinesOpen(int month, int year) : m_q(Form15->H_Tabel) {
        m_q.close();
        m_q.setParam(QStringLiteral("mnth"), month);
        m_q.setParam(QStringLiteral("yea"), year);
        m_q.open();
    }
    ~MonthLinesOpen() { m_q.close(); }
    MonthLinesOpen(const MonthLinesOpen&) = delete;
    MonthLinesOpen& operator=(const MonthLinesOpen&) = delete;
    Dataset& lines() { return m_q; }

private:
    Dataset& m_q;
};

} // namespace

void TForm19::Button4Click() {
    // With no year chosen nothing is printed.
    if (year() <= 0) return;
    MonthLinesOpen open(month(), year());
    // The caption is the month's name, the year box's text and " г.".
    Form15->QRLabel1 = TimesheetPeriod::monthName(month()) + QStringLiteral(" ") + ComboBox2->currentText() +
                       QStringLiteral(" г.");
    // An empty m_printFile previews; otherwise the layout goes to that PDF and m_printWritten
    // records the result.
    if (m_printFile.isEmpty())
        Form15->Preview();
    else
        m_printWritten = Form15->writePdf(m_printFile);
}

void TForm19::Button2Click() {
    if (year() <= 0) return;
    BusyWindow busy(this);
    MonthLinesOpen open(month(), year());
    Dataset& q = open.lines();
    const QString monthText =
        TimesheetPeriod::monthName(month()) + QStringLiteral(" ") + ComboBox2->currentText();
    SpreadsheetWriter& excel = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::B);
    excel.setTitle(QStringLiteral("Табель по сменам ") + monthText);
    // If the workbook cannot be opened, the export stops here and MonthLinesOpen still closes the
    // query.
    if (excel.OpenWorkbook() == -1) return;
    excel.SetVisible(false);
    const int lines = q.recordCount();
    const auto progress = [this, lines](int done) {
        Button2->setText(QStringLiteral("Excel (%1 из %2)").arg(done).arg(lines));
    };
    progress(0);
    // The first two numbers are column then row: the title goes in row 1, the headings in row 2
    // with days in columns 2..32 and the total in 33, and the lines start at row 3.
    excel.WriteCell(1, 1, 1, monthText, true, true, true);
    excel.WriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
    for (int d = 1; d <= 31; ++d)
        excel.WriteCell(1, d + 1, 2, QString::number(d), false, true, true);
    excel.WriteCell(1, 33, 2, QStringLiteral("Итого"), true, true, true);
    int sheetRow = 3;
    for (int line = 0; line < lines; ++line) {
        excel.WriteCell(1, 1, sheetRow, q.valueAt(line, QStringLiteral("fio")).toString().trimmed(), true,
                        true, false);
        for (int d = 1; d <= 31; ++d) {
            // Day values come from the fields sd1..sd31; a null is written as an empty cell rather
            // than 0.
            const QVariant v = q.valueAt(line, QStringLiteral("sd%1").arg(d));
            excel.WriteCell(1, d + 1, sheetRow, v.isNull() ? QString() : QString::number(v.toLongLong()),
                            false, true, false);
        }
        excel.WriteCell(1, 33, sheetRow, QString::number(TForm15::lineTotal(q, line)), false, true, false);
        ++sheetRow;
        // After each line the caption shows how many lines are done, and processEvents lets it
        // repaint during a long export.
        progress(sheetRow - 3);
        QApplication::processEvents();
    }
    excel.SetVisible(true);
}
