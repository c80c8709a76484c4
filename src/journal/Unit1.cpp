/*
 * The main shift-journal window shows one date's records for one of four shift datasets in a
 * single grid. From it the user marks records accepted, adds, changes, copies or deletes records,
 * and opens the reference, timesheet, report and distribution windows. The radio buttons set
 * ShiftSelector and swap the grid's model; selectCurrentSmena turns ShiftSelector into
 * CurrentSmena, and handlers call it before they touch a dataset. The date field drives reopenAll,
 * which gives all four datasets the date and reopens them. A 30-second timer asks Form23 to
 * rebuild its gate whenever Form23 exists.
 */
#include "journal/Unit1.h"

#include "app/Startup.h"
#include "app/Unit23.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "auxwork/Unit25.h"
#include "db/ReservedIds.h"
#include "journal/HoursGridUpkeep.h"
#include "journal/Unit11.h"
#include "legacy/LegacyImport.h"
#include "legacy/Maintenance.h"
#include "reference/Unit26.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "reports/Unit18.h"
#include "team/Unit33.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "timesheets/Unit31.h"
#include "ui/BusyWindow.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that same
// window.
TForm1* Form1 = nullptr;

namespace {

// Users logged in under this name cannot toggle the acceptance mark by double-clicking (see
// DBGrid2DblClick).
const QString kShopMasterLogin = QStringLiteral("shopflr");

// Only "ok" and "да" count as accepted. Any other text, including an empty or null value, counts
// as not accepted, so a double-click writes "ok" for it.
bool isAccepted(const QVariant& ok) {
    const QString s = ok.toString();
    return s == QLatin1String("ok") || s == QStringLiteral("да");
}

// Used to tick the day-off box for the chosen date; Saturday and Sunday are the only weekend days.
bool isWeekend(const QDate& d) {
    return d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday;
}

// The journal's columns; the acceptance mark is bold green when accepted, bold red otherwise.
QVector<GridColumn> journalColumns() {
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn ok{QStringLiteral("ok"), QStringLiteral("OK"), centre};
    // Runs for each painted row and reads that row's own "ok" value, so the colour follows the
    // record and not the current row.
    ok.style = [](const Dataset& ds, int row, QFont& font, QColor& colour) {
        font.setBold(true);
        colour = isAccepted(ds.valueAt(row, QStringLiteral("ok"))) ? QColor(0, 128, 0) : QColor(Qt::red);
    };
    GridColumn prize{QStringLiteral("prize"), QStringLiteral("Премия (%)"), right};
    // The hidden column still holds its place in the grid, so it still takes an entry in the
    // widths array in buildWindow.
    prize.visible = false;
    GridColumn summa{QStringLiteral("summa"), QStringLiteral("Итого (р.)"), right};
    summa.decimals = 2;
    // The order here fixes the column indexes used by buildWindow's widths: fio gets 190, marka
    // 130, vid 150, nmn 130, color 50, time 50, kol_vo 70, brak 50, summa 90, hidden prize 70, ok
    // 40 and vvod 140.
    return {
        {QStringLiteral("fio"), QStringLiteral("Фамилия И.О.")},
        {QStringLiteral("marka"), QStringLiteral("Марка изделия")},
        {QStringLiteral("vid"), QStringLiteral("Операция")},
        {QStringLiteral("nmn"), QStringLiteral("Вид")},
        {QStringLiteral("color"), QStringLiteral("Цвет"), centre},
        {QStringLiteral("time"), QStringLiteral("Часы"), right},
        {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), right},
        {QStringLiteral("brak"), QStringLiteral("Брак"), right},
        summa,
        prize,
        ok,
        {QStringLiteral("vvod"), QStringLiteral("Заведен"), centre},
    };
}

// The filled background lets chooseShift's green style sheet show behind the chosen shift's
// button.
QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setAccessibleName(caption);
    r->setAutoFillBackground(true);
    return r;
}

} // namespace

// updtOK is one prepared update on the main connection that writes the ok mark of the record with
// the given id; DBGrid2DblClick fills its two parameters.
TForm1::TForm1(const QStringList& args, QWidget* parent)
    : FormBase(parent), updtOK(QLatin1String(TDataModule6::kConnectionName),
                              {QStringLiteral("update accounts_dep.smena set ok=:ok where id=:id")}) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Табель"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    // Creating the journal makes the data module and the connection, then the login window.
    Startup::connectDatabase(this, args);
    // This must come after connectDatabase, because buildWindow reads DataModule6's four shift
    // datasets to build the grid models.
    buildWindow();
    buildMenu();
    RadioButton1->setChecked(true);
    // Sets the grid source, the highlight and ShiftSelector for shift 1 directly, so the window
    // opens on the first shift.
    chooseShift(1);
    // Starts in step with ShiftSelector's default of 1, so other windows see a valid dataset
    // before any handler runs.
    CurrentSmena = &DataModule6->Smena1;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 30000 ms, that is, every 30 seconds.
    Timer1->setInterval(30000);
    connectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

TForm1::~TForm1() {
    // The check stops a second journal window from clearing the pointer to the one still in use.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildWindow() {
    RadioButton1 = makeRadio(this, "RadioButton1", QStringLiteral("Смена №1"));
    RadioButton2 = makeRadio(this, "RadioButton2", QStringLiteral("Смена №2"));
    RadioButton3 = makeRadio(this, "RadioButton3", QStringLiteral("Смена №3"));
    RadioButton4 = makeRadio(this, "RadioButton4", QStringLiteral("Переработка"));
    CBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));
    CBox1->setAccessibleName(QStringLiteral("Выходной"));
    CBox1->setAutoFillBackground(true);

    // The date starts at today, and FormActivate resets it to today again each time the window is
    // activated.
    DateT = new QDateEdit(QDate::currentDate(), this);
    DateT->setObjectName(QStringLiteral("DateT"));
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateT->setAccessibleName(QStringLiteral("Дата"));
    DateT->setMinimumWidth(120);
    auto* dateLabel = new QLabel(QStringLiteral("&Дата:"), this);
    dateLabel->setBuddy(DateT);
    // The journal reloads when the calendar closes or Enter is pressed, not on every
    // keystroke and not when the field is left with Tab.
    m_calendar = new QCalendarWidget(DateT);
    m_calendar->setObjectName(QStringLiteral("DateTCalendar"));
    DateT->setCalendarWidget(m_calendar);
    // Both widgets are filtered: DateT for Enter and the calendar for its Hide event. See
    // eventFilter.
    DateT->installEventFilter(this);
    m_calendar->installEventFilter(this);

    auto* top = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton4)})
        top->addWidget(w);
    top->addSpacing(16);
    top->addWidget(CBox1);
    top->addStretch();
    top->addWidget(dateLabel);
    top->addWidget(DateT);

    // There is one model per shift dataset, each with its own columns. A shift switch only points
    // the grid at another model and reloads nothing.
    DataSource1 = new DatasetModel(DataModule6->Smena1, journalColumns(), this);
    DataSource2 = new DatasetModel(DataModule6->Smena2, journalColumns(), this);
    DataSource3 = new DatasetModel(DataModule6->Smena3, journalColumns(), this);
    DataSource4 = new DatasetModel(DataModule6->Smena4, journalColumns(), this);
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("Записи смены"));
    DBGrid2->setSource(DataSource1);
    // One width per column in journalColumns order. For example, index 8 (summa) is 90 px and
    // index 11 (vvod) is 140 px.
    const int widths[] = {190, 130, 150, 130, 50, 50, 70, 50, 90, 70, 40, 140};
    for (int i = 0; i < int(std::size(widths)); ++i)
        DBGrid2->setColumnWidth(i, widths[i]);
    // The last column (vvod) takes whatever width is left.
    DBGrid2->horizontalHeader()->setStretchLastSection(true);

    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button6 = makeButton("Button6", QStringLiteral("Покраска"));
    Button7 = makeButton("Button7", QStringLiteral("Бригада"));
    Button8 = makeButton("Button8", QStringLiteral("Обновить"));
    Button5 = makeButton("Button5", QStringLiteral("Ср.сд./хоз. работы"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));
    // A focused journal button does not take Enter as a press: Enter belongs to the date field.
    for (QPushButton* b : {Button1, Button2, Button3, Button6, Button7, Button8, Button5, Button4})
        b->setAutoDefault(false);
    // The copy command is reached only by right-clicking "Добавить". The menu opens at the click
    // point, mapped to screen coordinates.
    PopupMenu1 = new QMenu(Button1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N21 = PopupMenu1->addAction(QStringLiteral("Копия"));
    N21->setObjectName(QStringLiteral("N21"));
    Button1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Button1->mapToGlobal(pos)); });

    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button6, Button7})
        bottom->addWidget(b);
    bottom->addStretch();
    for (QPushButton* b : {Button8, Button5, Button4})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(bottom);

    // A shift button acts when it becomes checked, not when it loses the check.
    const std::pair<QRadioButton*, void (TForm1::*)()> shiftHandlers[] = {
        {RadioButton1, &TForm1::RadioButton1Click},
        {RadioButton2, &TForm1::RadioButton2Click},
        {RadioButton3, &TForm1::RadioButton3Click},
        {RadioButton4, &TForm1::RadioButton4Click},
    };
    // Each radio button's toggled signal is tied to its own handler through a member-function
    // pointer, so all four share one lambda body.
    for (const auto& [button, handler] : shiftHandlers)
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            // In an exclusive group the button that loses the check also emits toggled(false).
            // Without this test that button would call chooseShift with its own shift, and
            // whichever handler ran last would decide the grid.
            if (on)
                guarded([this, handler] { (this->*handler)(); });
        });
    // This also fires when DateTChange sets the box from the code, so the red bold style always
    // matches the box.
    connectGuarded(CBox1, &QCheckBox::toggled, this, &TForm1::CBox1Click);
    connectGuarded(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm1::DBGrid2DblClick);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectGuarded(N21, &QAction::triggered, this, &TForm1::N21Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connectGuarded(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connectGuarded(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connectGuarded(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

    // The window size is fixed at 1180 by 640 px.
    setFixedSize(1180, 640);
}

// Must run after buildWindow: layout() is the QVBoxLayout made there, and it is what takes the
// menu bar.
void TForm1::buildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout()->setMenuBar(MainMenu1);
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    // The menu's own action is returned through the reference, so N2, N11, N14, N15 and N7 stand
    // for whole submenus; applyRights enables or disables N2 and N11 to lock a whole branch.
    auto submenu = [](QWidget* owner, const char* name, const QString& caption, QAction*& action) {
        auto* m = new QMenu(caption, owner);
        m->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
        action = m->menuAction();
        action->setObjectName(QLatin1String(name));
        return m;
    };

    QMenu* refs = submenu(this, "N2", QStringLiteral("Справочники"), N2);
    N1 = item(refs, "N1", QStringLiteral("Рабочие"));
    N3 = item(refs, "N3", QStringLiteral("Изделия"));
    N4 = item(refs, "N4", QStringLiteral("Цены"));
    N6 = item(refs, "N6", QStringLiteral("Операции"));
    N8 = item(refs, "N8", QStringLiteral("Ном. группы"));
    connectGuarded(N1, &QAction::triggered, this, &TForm1::N1Click);
    connectGuarded(N3, &QAction::triggered, this, &TForm1::N3Click);
    connectGuarded(N4, &QAction::triggered, this, &TForm1::N4Click);
    connectGuarded(N6, &QAction::triggered, this, &TForm1::N6Click);
    connectGuarded(N8, &QAction::triggered, this, &TForm1::N8Click);
    MainMenu1->addMenu(refs);

    QMenu* timesheets = submenu(this, "N11", QStringLiteral("Табель"), N11);
    N9 = item(timesheets, "N9", QStringLiteral("Табель сделка"));
    N13 = item(timesheets, "N13", QStringLiteral("Табель по сменам"));
    connectGuarded(N13, &QAction::triggered, this, &TForm1::N13Click);
    QMenu* aux = submenu(timesheets, "N14", QStringLiteral("Табель хоз. работ"), N14);
    N20 = item(aux, "N20", QStringLiteral("По людям"));
    N22 = item(aux, "N22", QStringLiteral("По номенклатуре"));
    timesheets->addMenu(aux);
    QMenu* avg = submenu(timesheets, "N15", QStringLiteral("Табель ср. сдельная"), N15);
    N18 = item(avg, "N18", QStringLiteral("По людям"));
    N19 = item(avg, "N19", QStringLiteral("По номенклатуре"));
    timesheets->addMenu(avg);
    N17 = item(timesheets, "N17", QStringLiteral("Общий табель"));
    N23 = item(timesheets, "N23", QStringLiteral("Общий табель ЗП"));
    connectGuarded(N9, &QAction::triggered, this, &TForm1::N9Click);
    connectGuarded(N20, &QAction::triggered, this, &TForm1::N20Click);
    connectGuarded(N18, &QAction::triggered, this, &TForm1::N18Click);
    connectGuarded(N22, &QAction::triggered, this, &TForm1::N22Click);
    connectGuarded(N19, &QAction::triggered, this, &TForm1::N19Click);
    connectGuarded(N17, &QAction::triggered, this, &TForm1::N17Click);
    connectGuarded(N23, &QAction::triggered, this, &TForm1::N23Click);
    MainMenu1->addMenu(timesheets);

    QMenu* reports = submenu(this, "N7", QStringLiteral("Отчеты"), N7);
    N10 = item(reports, "N10", QStringLiteral("Сводные отчеты"));
    connectGuarded(N10, &QAction::triggered, this, &TForm1::N10Click);
    MainMenu1->addMenu(reports);

    // This exit item shares Button4Click with the exit button, so both close the journal with
    // reject().
    N5 = MainMenu1->addAction(QStringLiteral("Выход"));
    N5->setObjectName(QStringLiteral("N5"));
    connectGuarded(N5, &QAction::triggered, this, &TForm1::Button4Click);
    // Two service commands stay in the menu but are never shown.
    N12 = MainMenu1->addAction(QStringLiteral("Импорт"));
    N12->setObjectName(QStringLiteral("N12"));
    N12->setVisible(false);
    connectGuarded(N12, &QAction::triggered, this, &TForm1::N12Click);
    N16 = MainMenu1->addAction(QStringLiteral("Структура БД"));
    N16->setObjectName(QStringLiteral("N16"));
    N16->setVisible(false);
    connectGuarded(N16, &QAction::triggered, this, &TForm1::N16Click);
}

// Until m_calendar is set, every event goes straight to the base class.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (!m_calendar)
        return FormBase::eventFilter(watched, event);
    if (watched == DateT && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter or Return reloads the journal and is consumed here, so it reaches nothing else;
        // the journal buttons are not auto-default anyway.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([this] { DateTChange(); });
            return true;
        }
    } else if (watched == m_calendar && event->type() == QEvent::Hide) {
        // The calendar drop-down has closed.
        QTimer::singleShot(0, this, [this] { guarded([this] { DateTChange(); }); });
    }
    return FormBase::eventFilter(watched, event);
}

QDate TForm1::journalDate() const {
    return DateT->date();
}

// ShiftSelector (1..4) picks the dataset; other windows then read CurrentSmena.
Dataset& TForm1::selectCurrentSmena() {
    CurrentSmena = &DataModule6->smenaDataset(ShiftSelector);
    return *CurrentSmena;
}

// Each flag in the rights controls one group of controls. The shift buttons all share one flag,
// and whole submenus are switched through their menu actions.
void TForm1::applyRights(const JournalRights& r) {
    Button1->setEnabled(r.add);
    Button2->setEnabled(r.change);
    Button3->setEnabled(r.remove);
    Button8->setEnabled(r.refresh);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        b->setEnabled(r.shifts);
    CBox1->setEnabled(r.dayOff);
    DateT->setEnabled(r.date);
    DBGrid2->setEnabled(r.grid);
    N2->setEnabled(r.references);
    N11->setEnabled(r.timesheets);
}

// All four shift datasets get the journal date, not just the one shown, so a shift switch shows
// the same date without a reload.
void TForm1::reopenAll() {
    for (int shift = 1; shift <= 4; ++shift) {
        Dataset& ds = DataModule6->smenaDataset(shift);
        ds.setParam(QStringLiteral("data"), journalDate());
        ds.open();
    }
}

void TForm1::FormActivate() {
    {
        // DateT's signals are blocked while it is set back to today.
        const QSignalBlocker block(DateT);
        DateT->setDate(QDate::currentDate());
    }
    if (isWeekend(journalDate()))
        CBox1->setChecked(true);
    for (int shift = 1; shift <= 4; ++shift) {
        Dataset& ds = DataModule6->smenaDataset(shift);
        // Each dataset is closed and unfiltered before reopenAll, so no filter set elsewhere
        // survives activation.
        ds.close();
        ds.setFiltered(false);
    }
    reopenAll();
}

// Runs on Enter in the date field or when the calendar closes. It reloads all shifts, sets the
// day-off box both ways from the weekday, and moves focus to the grid.
void TForm1::DateTChange() {
    WaitCursor wait;
    reopenAll();
    CBox1->setChecked(isWeekend(journalDate()));
    DBGrid2->setFocus();
}

// shift must be 1..4, since it indexes the arrays as shift-1. For example, shift 3 shows
// DataSource3 and turns RadioButton3 bold on green while the others are cleared. CurrentSmena is
// not changed here; handlers call selectCurrentSmena.
void TForm1::chooseShift(int shift) {
    QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    DatasetModel* sources[] = {DataSource1, DataSource2, DataSource3, DataSource4};
    DBGrid2->setSource(sources[shift - 1]);
    for (int i = 0; i < 4; ++i) {
        QRadioButton* b = buttons[i];
        const bool chosen = i == shift - 1;
        b->setStyleSheet(chosen ? QStringLiteral("QRadioButton { background-color: rgb(50, 205, 50); }") : QString());
        QFont f = b->font();
        f.setBold(chosen);
        b->setFont(f);
    }
    ShiftSelector = shift;
}

void TForm1::RadioButton1Click() { chooseShift(1); }
void TForm1::RadioButton2Click() { chooseShift(2); }
void TForm1::RadioButton3Click() { chooseShift(3); }
void TForm1::RadioButton4Click() { chooseShift(4); }

void TForm1::CBox1Click() {
    // Starts from the application's default palette for the box each time, so clearing the tick
    // brings back the default text colour.
    QPalette pal = QApplication::palette(CBox1);
    QFont f = CBox1->font();
    f.setBold(CBox1->isChecked());
    if (CBox1->isChecked())
        pal.setColor(QPalette::WindowText, Qt::red);
    CBox1->setPalette(pal);
    CBox1->setFont(f);
}

// Flips the acceptance of the current record. Stored "да" or "ok" becomes "no", and anything else
// becomes "ok". The shift is then reread and the cursor put back on the same row number.
void TForm1::DBGrid2DblClick() {
    if (StoredLogin == kShopMasterLogin)
        return;
    Dataset& ds = selectCurrentSmena();
    if (ds.isEmpty())
        return;
    updtOK.setParam(QStringLiteral("ok"), isAccepted(ds.value(QStringLiteral("ok"))) ? QStringLiteral("no")
                                                                                     : QStringLiteral("ok"));
    updtOK.setParam(QStringLiteral("id"), ds.value(QStringLiteral("id")).toInt());
    updtOK.execute();
    const int recNo = ds.recNo();
    ds.open();
    ds.setRecNo(recNo);
}

void TForm1::Button1Click() {
    // Syncs CurrentSmena with the shown shift before Form11 opens. Form11 takes the shift from
    // ShiftSelector and the date set here, and prepareNew makes it a new record (Tag 1).
    selectCurrentSmena();
    Form11->DTimeP->setDate(journalDate());
    Form11->prepareNew();
    showChild(Form11);
}

void TForm1::Button2Click() {
    Dataset& ds = selectCurrentSmena();
    const int recNo = ds.recNo();
    if (ds.isEmpty())
        return;
    // Assistant, painting-operator and crew-assistant records are made from other records;
    // they are not changed here (a crew record saved here would lose its colour code).
    const int operation = ds.value(QStringLiteral("o_id")).toInt();
    // The record is left as it is, and the dialog is not opened.
    if (operation == ReservedIds::kAssistants || operation == ReservedIds::kPaintingOperators ||
        operation == ReservedIds::kCrewAssistants)
        return;
    TForm11* dialog = Form11;
    dialog->setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
    // Tag 3 comes from N21Click (copy) and is kept; any other call marks a change (Tag 2). Form11
    // updates the record only for Tag 2, so a copy filled from this record is saved as a new one.
    if (dialog->Tag != 3)
        dialog->Tag = 2;
    dialog->prepareRecord(ds);
    showChild(dialog);
    // Puts the cursor back on the row it was on before the dialog.
    ds.setRecNo(recNo);
}

void TForm1::Button5Click() {
    Form25->openFor(this, journalDate());
}

void TForm1::N21Click() {
    // The copy mark lasts only for the Button2Click call; Tag is reset to 0 once that call
    // returns.
    Form11->Tag = 3;
    Button2Click();
    Form11->Tag = 0;
}

// Deletes the current record after the user confirms. The deletion and the hours-grid upkeep run
// in one transaction, and the shift is then reread.
void TForm1::Button3Click() {
    const QDate date = journalDate();
    Dataset& ds = selectCurrentSmena();
    const QString id = ds.value(QStringLiteral("id")).toString();
    Command& del = DataModule6->DelSmena;
    del.setSql(QStringLiteral("delete from accounts_dep.smena where id=") + id);
    // An empty id, as on an empty shift, stops the deletion here.
    if (id.isEmpty())
        return;
    bool deleted = false;
    int workerId = 0;
    if (Messages::ask(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"))) {
        workerId = ds.value(QStringLiteral("w_id")).toInt();
        // The record and its hours-grid cell change together or not at all.
        Transaction tx(QLatin1String(TDataModule6::kConnectionName));
        del.execute();
        // The hours-grid cell is named by the record's worker, the shift on screen and the journal
        // date.
        HoursGridUpkeep::afterDelete(PieceWorkKey(workerId, ShiftSelector), date);
        tx.commit();
        deleted = true;
    }
    // The shift is reread even when the user declines; the row position is restored only after a
    // real deletion.
    const int recNo = ds.recNo();
    ds.open();
    if (deleted)
        ds.setRecNo(recNo);
}

void TForm1::Button6Click() {
    openDistribution(DistributionMode::PaintingOperator);
}

void TForm1::Button7Click() {
    openDistribution(DistributionMode::CrewAssistant);
}

// Form33 starts in the given mode and is shown. The shown shift is then closed and reopened, so
// the new record appears.
void TForm1::openDistribution(DistributionMode mode) {
    Form33->startFor(mode);
    showChild(Form33);
    // The journal is read again for the new record and goes back to the record it was on.
    Dataset& ds = selectCurrentSmena();
    // An empty shift gives 0, and 0 means there is no position to restore.
    const int recNo = ds.isEmpty() ? 0 : ds.recNo();
    ds.close();
    ds.open();
    if (!ds.isEmpty() && recNo > 0) ds.setRecNo(recNo);
}

// Unlike reopenAll, this keeps the date each dataset already has.
void TForm1::Button8Click() {
    WaitCursor wait;
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->smenaDataset(shift).open(); // re-reads with the parameters it has
}

void TForm1::Button4Click() {
    reject();
}

void TForm1::N1Click() {
    Form5->openFromMenu(this);
}

void TForm1::N3Click() {
    Form3->openFromMenu(this);
}

void TForm1::N4Click() {
    Form4->openFromMenu(this);
}

void TForm1::N6Click() {
    Form8->openFromMenu(this);
}

void TForm1::N8Click() {
    Form26->openFromMenu(this);
}

void TForm1::N10Click() {
    // Without Form23 the reports window gets the rights of a refused login.
    Form18->applyRights(reportRights(Form23 ? Form23->role() : LoginRole::Refused));
    Form18->openFromMenu(this);
}

void TForm1::N12Click() {
    const QString main = QLatin1String(TDataModule6::kConnectionName);
    // Refused before anything is asked when the shift records would be read from the table
    // they replace.
    LegacyImport::checkShiftRecordsSource(main);
    if (!Messages::ask(LegacyImport::confirmation(), QStringLiteral("Импорт"))) return;
    const QString title = windowTitle();
    {
        BusyWindow busy(this);
        try {
            // Each step's caption goes into the window title, and events are processed so the
            // title repaints during the long transfer.
            LegacyImport::run(main, [this](const QString& caption) {
                setWindowTitle(caption);
                QApplication::processEvents();
            });
        } catch (...) {
            setWindowTitle(title); // nothing was transferred
            throw;
        }
    }
    // The journal shows the transferred shift records; the title keeps the last step's count.
    reopenAll();
}

void TForm1::N16Click() {
    Maintenance::deleteGroup47AuxWork(QLatin1String(TDataModule6::kConnectionName));
}

// The shift timesheet opens for the date the journal shows.
void TForm1::N13Click() {
    Form19->openFromMenu(this, journalDate());
}

// Form27 is one window with several modes; each menu item here only chooses the mode. Form31 works
// the same way for the "по номенклатуре" items.
void TForm1::N9Click() {
    Form27->openForMode(this, TForm27::PieceWork);
}

void TForm1::N20Click() {
    Form27->openForMode(this, TForm27::AuxiliaryWorks);
}

void TForm1::N18Click() {
    Form27->openForMode(this, TForm27::AveragePieceRate);
}

void TForm1::N17Click() {
    Form27->openForMode(this, TForm27::General);
}

void TForm1::N23Click() {
    Form30->openFromMenu(this);
}

void TForm1::N22Click() {
    Form31->openForMode(this, TForm31::AuxiliaryWorks);
}

void TForm1::N19Click() {
    Form31->openForMode(this, TForm31::AveragePieceRate);
}

void TForm1::Timer1Timer() {
    // Form23 may not exist, in which case the tick does nothing.
    if (Form23)
        Form23->buildGate();
}
