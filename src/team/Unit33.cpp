/*
 * Gathers the shares of one crew assistant or painting operator for the journal's date and shift
 * and writes them as one shift record. startFor sets the kind (caption, factor and what Form134
 * offers) and clears the worker. Button3Click chooses the worker, takes a database advisory lock
 * on him and clears his leftover shares. Button5Click opens Form134, which adds share rows to
 * painting_temp, and Button7Click removes one. Button1Click saves the total, and done() always
 * lets go of the held worker by deleting his unsaved shares and releasing the lock; WorkerId is
 * the worker shown and m_heldWorker the one whose lock this window holds.
 */
#include "team/Unit33.h"

#include "db/Statements.h"

#include "db/DbError.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "journal/ShiftRecords.h"
#include "journal/Unit1.h"
#include "reference/Unit5.h"
#include "team/Unit134.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm33* Form33 = nullptr;

namespace {

// Shared from clause of both queries. The joins to worker, product, operation and operation type
// drop any share whose references do not match.
const QString kPersonTables = QStringLiteral(
    "FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,accounts_dep.oper "
    "o,accounts_dep.vid_oper vo");

// The worker's shares, one line per operation, with the money of each (rate times hours).
const QStringList kSharesSql = {
    QStringLiteral("SELECT id_p, id_i, pt.id, id_o, i.marka, vo.vid, pt.color, pt.f_time, "
                   "(pt.f_count*pt.f_time)::t_money f_count"),
    kPersonTables,
    QStringLiteral(
        "where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id and o.vid=vo.id;"),
};

// His money and hours of the day.
const QStringList kTotalsSql = {
    QStringLiteral(
        "SELECT pt.id_p, sum(pt.f_count*pt.f_time)::t_money f_count,sum(pt.f_time)::t_money f_time"),
    kPersonTables,
    QStringLiteral("where p.id=pt.id_p and pt.id_p =:p_id and pt.id_i=i.id and pt.id_o=o.id and o.vid=vo.id "
                   "group by pt.id_p;"),
    QString(),
};

// Removes every share of one worker, saved or not.
const QString kDeleteWorkerShares = QStringLiteral("DELETE FROM accounts_dep.painting_temp WHERE id_p=:id_p");
const QString kDeleteShare = QStringLiteral("DELETE FROM accounts_dep.painting_temp WHERE id=:id");
const Statements::Registered kStatements{kSharesSql.join(QLatin1Char('\n')), kTotalsSql.join(QLatin1Char('\n')), kDeleteWorkerShares, kDeleteShare};

// A worker's shares are gathered at one workstation at a time: the window holds a lock named
// after the worker while he is chosen. Another workstation's window is refused him meanwhile.
QString workerLockKey(int workerId) {
    // One key per worker id, such as painting_temp:42; hashtext turns it into the integer the
    // advisory-lock functions take.
    return QStringLiteral("painting_temp:%1").arg(workerId);
}

// pg_try_advisory_lock does not wait: it returns false at once when another session holds the
// lock. The lock belongs to the database session, so it lasts until it is released or the session
// ends.
bool holdWorker(int workerId) {
    return DataModule6
        ->readValue(QStringLiteral("select pg_try_advisory_lock(hashtext(:key)) as held"),
                    {{QStringLiteral("key"), workerLockKey(workerId)}})
        .toBool();
}

// The unlock's result is not checked. For a lock this session does not hold, PostgreSQL only
// returns false.
void releaseWorker(int workerId) {
    DataModule6->readValue(QStringLiteral("select pg_advisory_unlock(hashtext(:key)) as released"),
                           {{QStringLiteral("key"), workerLockKey(workerId)}});
}

void deleteWorkerShares(int workerId) {
    // DelSmena is DataModule6's shared command and its text is replaced on each use, so every user
    // sets the SQL before executing, as Button7Click does too.
    Command& del = DataModule6->DelSmena;
    del.setSql(kDeleteWorkerShares);
    del.setParams({{QStringLiteral("id_p"), workerId}});
    del.execute();
}

QVector<GridColumn> shareColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn money{QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), right};
    money.decimals = 2;
    return {
        {QStringLiteral("marka"), QStringLiteral("ФИО")},
        {QStringLiteral("vid"), QStringLiteral("Должность")},
        {QStringLiteral("color"), QStringLiteral("Цвет"), Qt::AlignCenter},
        {QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), right},
        money,
    };
}

// Read-only and focused only by a click, so tabbing passes over the shown values.
QLineEdit* shownOnlyBox(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

TForm33::TForm33(QWidget* parent)
    : FormBase(parent), painting_temp(QLatin1String(TDataModule6::kConnectionName), kSharesSql),
      painting_temp_sum(QLatin1String(TDataModule6::kConnectionName), kTotalsSql) {
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Оператор рокраски (33)"));
    setDialogFrame();

    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = shownOnlyBox(GroupBox1, "Edit1", QStringLiteral("ФИО"));
    Button3 = makeButton("Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Button3->setFixedWidth(32);
    DBEdit1 = shownOnlyBox(GroupBox1, "DBEdit1", QStringLiteral("Сумма (р.)"));
    DBEdit1->setAlignment(Qt::AlignRight);
    DBEdit2 = shownOnlyBox(GroupBox1, "DBEdit2", QStringLiteral("Время (ч.)"));
    DBEdit2->setAlignment(Qt::AlignRight);

    auto* form = new QFormLayout(GroupBox1);
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* beside = nullptr) {
        auto* label = new QLabel(caption, GroupBox1);
        label->setBuddy(field);
        if (!beside) {
            form->addRow(label, field);
            return;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(beside);
        form->addRow(label, row);
    };
    addRow(QStringLiteral("&ФИО"), Edit1, Button3);
    addRow(QStringLiteral("&Сумма (р.)"), DBEdit1);
    addRow(QStringLiteral("&Время (ч.)"), DBEdit2);

    DataSource1 = new DatasetModel(painting_temp, shareColumns(), this);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Операции работника"));
    DBGrid1->setSource(DataSource1);
    // Widths in the order of shareColumns.
    const int widths[] = {150, 130, 50, 75, 80};
    for (int i = 0; i < int(std::size(widths)); ++i)
        DBGrid1->setColumnWidth(i, widths[i]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Button5 = makeButton("Button5", QStringLiteral("Добавить"));
    Button7 = makeButton("Button7", QStringLiteral("Удалить"));
    Button1 = makeButton("Button1", QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Выход"));

    auto* side = new QVBoxLayout;
    side->addWidget(Button5);
    side->addWidget(Button7);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(middle, 1);
    layout->addLayout(buttonRow({Button1, Button2}));
    setFixedSize(620, 460);

    // The total boxes follow the totals query: each time it signals reset, they are refilled or
    // blanked.
    connect(&painting_temp_sum, &Dataset::reset, this, [this] { refreshTotals(); });
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm33::Button3Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm33::Button5Click);
    connectGuarded(Button7, &QPushButton::clicked, this, &TForm33::Button7Click);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form33) Form33 = this;
}

TForm33::~TForm33() {
    painting_temp.release();
    painting_temp_sum.release();
    if (Form33 == this) Form33 = nullptr;
}

// Called before the window is shown for a kind of worker. The Factor set here is the one Form134
// reads, and the shares query is closed with p_id 0, so no worker's shares remain bound.
void TForm33::startFor(DistributionMode mode) {
    const DistributionKind& kind = distributionKind(mode);
    Mode = mode;
    setWindowTitle(kind.caption);
    Form134->offerFor(mode);
    Factor = kind.factor;
    Edit1->clear();
    closeLists();
    painting_temp.setParam(QStringLiteral("p_id"), 0);
    WorkerId = 0;
}

void TForm33::openLists() {
    // Both queries are bound to the current WorkerId each time, so they always show the worker on
    // screen.
    for (Dataset* ds : {&painting_temp, &painting_temp_sum}) {
        ds->setParam(QStringLiteral("p_id"), WorkerId);
        ds->open();
    }
}

void TForm33::closeLists() {
    painting_temp.close();
    painting_temp_sum.close();
}

void TForm33::refreshTotals() {
    // A closed or empty totals query leaves both boxes blank.
    const bool shown = painting_temp_sum.isOpen() && !painting_temp_sum.isEmpty();
    DBEdit1->setText(shown ? DatasetModel::displayText(painting_temp_sum.value(QStringLiteral("f_count")), 2)
                           : QString());
    DBEdit2->setText(shown ? DatasetModel::displayText(painting_temp_sum.value(QStringLiteral("f_time")), -1)
                           : QString());
}

void TForm33::FormActivate() {
    enableCommands();
}

void TForm33::enableCommands() {
    // A shop master adds several operations in a row: the commands stay on while a worker
    // is chosen.
    Button5->setEnabled(WorkerId != 0);
    Button7->setEnabled(WorkerId != 0);
}

void TForm33::Button3Click() {
    const int previousId = WorkerId;
    const QString previousName = Edit1->text();
    // Form5 is given Edit1 and WorkerId to fill in. Both are read back and the previous values
    // restored, so a refused lock leaves the window as it was.
    Form5->pickForDistribution(this, {Edit1, &WorkerId});
    const int picked = WorkerId;
    const QString pickedName = Edit1->text();
    // Until the worker is taken, the window keeps the worker it had.
    WorkerId = previousId;
    Edit1->setText(previousName);
    enableCommands();
    // Returning here also keeps the same worker's lock from being taken a second time. PostgreSQL
    // stacks session advisory locks, and one unlock would not free a doubled one.
    if (picked == 0 || picked == previousId) {
        // No choice, or the same worker again: his shares of this opening stay.
        if (picked != 0) Edit1->setText(pickedName);
        return;
    }
    if (!holdWorker(picked)) {
        Messages::error(QStringLiteral("Распределение работника %1 уже открыто на другом рабочем месте. "
                                       "Выберите его, когда там закончат.")
                            .arg(pickedName));
        return;
    }
    // From here the picked worker is the held one; the previous worker is let go only after the
    // new lock is in hand.
    const int previousHeld = m_heldWorker;
    m_heldWorker = picked;
    WorkerId = picked;
    Edit1->setText(pickedName);
    enableCommands();
    closeLists();
    // The worker chosen before goes, his unsaved shares with him. Should the database refuse
    // that, it is reported and the new worker is still made ready.
    guarded([previousHeld, this] { letGoOf(previousHeld); });
    // Shares left over from an earlier day or from a workstation that stopped go before his
    // list is read.
    deleteWorkerShares(picked);
    // His list and totals are read only after the leftovers are gone, so both start empty.
    openLists();
}

void TForm33::letGoOf(int worker) {
    // Worker 0 means none is held.
    if (worker == 0) return;
    // The lock goes even when the delete is refused: the worker must not stay barred.
    try {
        deleteWorkerShares(worker);
    } catch (...) {
        releaseWorker(worker);
        throw;
    }
    releaseWorker(worker);
}

void TForm33::Button5Click() {
    // Without a worker there is no one to add shares for.
    if (WorkerId == 0) return;
    Dataset& day = Form134->painting;
    day.close();
    // The picker's query is reopened with the journal window's current shift and date, so it
    // offers that day's operations only.
    day.setParam(QStringLiteral("i_smena"), Form1->ShiftSelector);
    day.setParam(QStringLiteral("d_date"), Form1->journalDate());
    day.open();
    showChild(Form134);
}

void TForm33::Button7Click() {
    // Deletes the share on the current row by its id after confirmation. Both lists are then
    // reopened so the grid and the totals drop it.
    if (painting_temp.isEmpty()) return;
    if (!Messages::ask(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"))) return;
    Command& del = DataModule6->DelSmena;
    del.setSql(kDeleteShare);
    del.setParams({{QStringLiteral("id"), painting_temp.value(QStringLiteral("id"))}});
    del.execute();
    closeLists();
    openLists();
}

void TForm33::Button1Click() {
    // Without a worker or without shares nothing is saved and the window closes as cancelled;
    // either way done() lets go of the worker.
    if (WorkerId == 0 || !save()) {
        done(QDialog::Rejected); // nothing to save
        return;
    }
    done(QDialog::Accepted);
}

// Writes one shift record whose price is the worker's total money, with quantity 1 and no rejects,
// so its pay, quantity minus rejects times price, equals that total. Shares of 87.50 for 4 h and
// 50.00 for 2 h give price 450.00 and 6 hours.
bool TForm33::save() {
    const DistributionKind& kind = distributionKind(Mode);
    const QDate date = Form1->journalDate();
    const int shift = Form1->ShiftSelector;
    // The record, its hours-grid cell and the end of the shares: all or nothing. The totals
    // are those of the rows in the table now, not of what the boxes show.
    Transaction tx(QLatin1String(TDataModule6::kConnectionName));
    painting_temp_sum.setParam(QStringLiteral("p_id"), WorkerId);
    painting_temp_sum.open();
    // With no shares the result is false and the transaction is left uncommitted.
    if (painting_temp_sum.isEmpty()) return false;
    painting_temp_sum.first();
    ShiftRecordValues r;
    r.workerId = painting_temp_sum.value(QStringLiteral("id_p")).toInt();
    // Product, operation and colour all take the kind's record code.
    r.productId = r.operationId = r.colour = kind.recordCode;
    r.price = painting_temp_sum.value(QStringLiteral("f_count")).toDouble();
    r.quantity = 1;
    r.rejects = 0;
    r.date = date;
    r.shift = shift;
    r.hours = painting_temp_sum.value(QStringLiteral("f_time")).toDouble();
    // The entry time is midnight of today, not the moment of saving.
    r.entered = QDate::currentDate().startOfDay();
    ShiftRecords::insert(r);
    HoursGridUpkeep::afterSave(PieceWorkKey(r.workerId, shift), date);
    // The shares are deleted inside the same transaction, so they go only when the record is
    // written.
    deleteWorkerShares(r.workerId);
    tx.commit();
    painting_temp_sum.close();
    return true;
}

void TForm33::FormClose() {
    closeLists();
    const int worker = m_heldWorker;
    // Cleared before letting go, so a later close does not let go of him again, even when this
    // attempt is refused.
    m_heldWorker = 0;
    letGoOf(worker);
}

void TForm33::done(int result) {
    // Run guarded, so a refused delete is reported and the window still closes with the given
    // result.
    guarded([this] { FormClose(); });
    FormBase::done(result);
}
