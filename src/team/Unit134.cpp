/*
 * Picks one of the shift's operations for a share-paid worker and records his share. Form33 binds
 * the painting query's shift and date and shows this dialog, and offerFor hides the operations his
 * kind may not share in. Button1Click asks Form132 for his hours and derives his rate per hour
 * from the operation's earnings, its hours and Form33's Factor. It then inserts one painting_temp
 * row, which Form33 lists and totals.
 */
#include "team/Unit134.h"

#include "db/Statements.h"

#include "db/DbError.h"
#include "db/Rounding.h"
#include "db/Unit6.h"
#include "team/Unit132.h"
#include "team/Unit33.h"
#include "ui/DataGrid.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm134* Form134 = nullptr;

namespace {

// The day's operations of one shift: the crew's earnings and hours per product, operation
// and colour, from the records with hours.
const QStringList kPaintingSql = {
    QStringLiteral("select distinct s.data, s.smena, s.i_id, s.o_id, "),
    QStringLiteral(
        " izdel.marka, vid_oper.vid, s.color, sum(s.cena*(s.kol_vo-s.brak))::numeric(100,2) as f_summ, "
        "sum(s.\"time\") as t_time,vid_oper.id v_id"),
    QStringLiteral("from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena s,accounts_dep.vid_oper "),
    QStringLiteral("where s.i_id=izdel.id and s.o_id=oper.id and s.smena =:i_smena and s.\"time\">0 and"),
    QStringLiteral("oper.vid=vid_oper.id and s.data=:d_date "),
    QStringLiteral(
        "group by s.data, s.smena, s.i_id, s.o_id, izdel.marka, vid_oper.vid, s.color,vid_oper.id"),
    QStringLiteral("order by izdel.marka, vid_oper.vid, color"),
};
const Statements::Registered kStatements{kPaintingSql.join(QLatin1Char('\n'))};

// Every value is bound: the rate and the hours go in as numbers, whatever the decimal mark.
const QString kInsertShare =
    QStringLiteral("insert into accounts_dep.painting_temp(id_i, id_p, id_o, f_count, f_time, color) "
                   "values(:id_i, :id_p, :id_o, :f_count, :f_time, :color)");

// Column order matches the widths set in the constructor; money shows two decimals.
QVector<GridColumn> operationColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn money{QStringLiteral("f_summ"), QStringLiteral("Сумма (р.)"), right};
    money.decimals = 2;
    return {
        {QStringLiteral("marka"), QStringLiteral("Марка изделия")},
        {QStringLiteral("vid"), QStringLiteral("Операция")},
        {QStringLiteral("color"), QStringLiteral("Цвет"), Qt::AlignCenter},
        money,
        {QStringLiteral("t_time"), QStringLiteral("Время (ч.)"), right},
    };
}

} // namespace

TForm134::TForm134(QWidget* parent)
    : FormBase(parent), painting(QLatin1String(TDataModule6::kConnectionName), kPaintingSql),
      ins_person(QLatin1String(TDataModule6::kConnectionName), {kInsertShare}) {
    setObjectName(QStringLiteral("Form134"));
    setWindowTitle(QStringLiteral("Выбор операции (134)"));
    setDialogFrame();

    DataSource1 = new DatasetModel(painting, operationColumns(), this);
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("Операции смены"));
    DBGrid2->setSource(DataSource1);
    // Widths in the order of operationColumns: brand, operation, colour, money, hours.
    const int widths[] = {200, 160, 50, 90, 70};
    for (int i = 0; i < int(std::size(widths)); ++i)
        DBGrid2->setColumnWidth(i, widths[i]);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);

    Button1 = makeButton("Button1", QStringLiteral("Выбрать"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Выход"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(buttonRow({Button1, Button2}));
    setFixedSize(640, 420);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm134::Button1Click);
    // A double-click on a row does the same as "Выбрать".
    connectGuarded(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm134::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Share-paid workers' own records are never offered, whichever window asks first.
    offerFor(DistributionMode::CrewAssistant);
    if (!Form134) Form134 = this;
}

TForm134::~TForm134() {
    painting.release();
    if (Form134 == this) Form134 = nullptr;
}

void TForm134::offerFor(DistributionMode mode) {
    // The predicate judges each row by its operation type (v_id) and its operation (o_id), the two
    // ids offersOperation takes.
    painting.setFilter([mode](const DatasetRow& row) {
        return offersOperation(mode, row.value(QStringLiteral("v_id")).toLongLong(),
                               row.value(QStringLiteral("o_id")).toLongLong());
    });
    painting.setFiltered(true);
}

void TForm134::FormActivate() {
    DBGrid2->setFocus();
}

void TForm134::Button1Click() {
    // Nothing happens when no operation is listed.
    if (painting.isEmpty()) return;
    // The hours dialog shows the worker's name from Form33 and starts empty. Cancelling it leaves
    // the table untouched.
    Form132->Label1->setText(Form33->Edit1->text());
    Form132->Edit1->clear();
    if (showChild(Form132) != QDialog::Accepted) return;
    const int hours = Form132->hours();
    // The current row's earnings and hours give the rate. With 1000.00 earned over 8 crew hours
    // and factor 0.7, 100000 kopecks times 70 divided by 80000 gives 87.50 per hour.
    const double rate = shareRatePerHour(painting.value(QStringLiteral("f_summ")).toDouble(), Form33->Factor,
                                         painting.value(QStringLiteral("t_time")).toLongLong());

    // Form33's lists are closed around the insert and opened again afterwards, whether or not it
    // succeeds, so its grid and totals show the table as it then is.
    Form33->closeLists();
    // The rate goes in as text rounded half to even to two places. Form33 multiplies f_count by
    // f_time to get the share's money.
    ins_person.setParams({
        {QStringLiteral("id_i"), painting.value(QStringLiteral("i_id"))},
        {QStringLiteral("id_p"), Form33->WorkerId},
        {QStringLiteral("id_o"), painting.value(QStringLiteral("o_id"))},
        {QStringLiteral("f_count"), Rounding::halfEvenText(rate, 2)},
        {QStringLiteral("f_time"), hours},
        {QStringLiteral("color"), painting.value(QStringLiteral("color"))},
    });
    // A refused insert is reported, and the dialog still closes as accepted.
    try {
        ins_person.execute();
    } catch (const DbError&) {
        Messages::error(QStringLiteral("Невозможно сохранить данные в БД!"));
    }
    Form33->openLists();
    accept();
}
