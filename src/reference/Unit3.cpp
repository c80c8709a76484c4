/*
 * Keeps the product list, read from DataModule6->Izdel, and serves as the product picker of the
 * operation dialog. Adding and changing go through Form7: its group combo box is opened before the
 * dialog shows and its rows are closed afterwards. With Tag 1 the chosen product is handed back
 * instead. Deleting first counts the product's shift records and operations and asks. It then
 * removes shift records, norms, operations and the product in one transaction, and re-sums the
 * hours-grid cells those shift records filled.
 */
#include "reference/Unit3.h"

#include "db/ReservedIds.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "reference/Unit7.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/LookupBox.h"
#include "ui/Messages.h"
#include "ui/WaitCursor.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

TForm3* Form3 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

QVector<GridColumn> productColumns() {
    return {
        {QStringLiteral("marka"), QStringLiteral("Марка изделия")},
        {QStringLiteral("nom"), QStringLiteral("Номенклатурная группа")},
        {QStringLiteral("massa"), QStringLiteral("Коробки")},
    };
}

// The boxes factor as the dialog shows it: a plain number, no trailing zeros.
QString amountText(const QVariant& massa) {
    // A null or invalid value gives an empty field rather than "0".
    if (massa.isNull() || !massa.isValid()) return {};
    // Formats with six decimals, then cuts trailing zeros and a bare point: 2.5 gives "2.500000"
    // and then "2.5"; 3 gives "3.000000", then "3." and then "3".
    QString text = QString::number(massa.toDouble(), 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

// Asked only when the product has operations; answering No stops the delete.
const QString kAskOperations = QStringLiteral("По изделию есть расценки они будут удалены!!!");
// Used when shift records on or after the threshold date exist; otherwise kAskProduct is asked.
const QString kAskWithRecords = QStringLiteral(
    "По изделию есть операции в текущем, предыдущем месяцах и ранее, они будут удалены. Удалить изделие? ");
const QString kAskProduct = QStringLiteral("Удалить изделие? ");
const QString kDeleteCaption = QStringLiteral("Удаление");

} // namespace

TForm3::TForm3(QWidget* parent)
    : ListWindow(DataModule6->Izdel, productColumns(), parent),
      Izdel_Smena(conn(),
                  {QStringLiteral("select count(*) as cnt from accounts_dep.smena s where s.i_id =:id_ii and "
                                  "s.\"data\">=:dt")}),
      ii_oper(conn(),
              {QStringLiteral("select count(*) as cnt from accounts_dep.oper o where o.i_id =:id_ii")}) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Изделия (3)"));
    DBGrid1->setAccessibleName(QStringLiteral("Изделия"));
    DBGrid1->setColumnWidth(0, 260);
    DBGrid1->setColumnWidth(1, 240);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // Typing filters products by the start of the brand.
    setFilterRule(QStringLiteral("marka"), FilterMatch::Prefix, FilterKeys::RowKeysOnly);
    Edit1->setFixedWidth(160);
    // Add, change and delete on the standard bar go to Button1Click, Button2Click and
    // Button3Click.
    useStandardBar(this, &TForm3::Button1Click, &TForm3::Button2Click, &TForm3::Button3Click);
    setFixedSize(680, 540);
    if (!Form3) Form3 = this;
}

TForm3::~TForm3() {
    if (Form3 == this) Form3 = nullptr;
}

int TForm3::openFromMenu(FormBase* caller) {
    return launch(caller, maintenanceLaunch());
}

int TForm3::pickForOperation(FormBase* caller, PickTarget target) {
    setPickTarget(target);
    ListLaunch how = pickerLaunch(1);
    how.chooseNotDefaultAfter = true;
    how.hideFilterAfter = true;
    return launch(caller, how);
}

void TForm3::FormActivate() {
    // The filter box may be hidden in picker use, so focus goes to it only when it is shown.
    if (Edit1->isVisible()) Edit1->setFocus();
}

void TForm3::Button1Click() {
    // The row number is saved so the cursor can be put back after the dialog returns.
    const int recNo = listDataset().recNo();
    Form7->Edit1->clear();
    Form7->Edit2->clear();
    Form7->setWindowTitle(QStringLiteral("Заведение нового изделия (7)"));
    Form7->Tag = 1;
    // The group combo box rows are read for the dialog and released by closeRows once it returns.
    Form7->cb_item->reopen();
    showChild(Form7);
    Form7->cb_item->closeRows();
    listDataset().setRecNo(recNo);
}

void TForm3::Button2Click() {
    Dataset& products = listDataset();
    // Reserved product ids cannot be changed or chosen; the click does nothing on them.
    if (!hasCurrentRow() || ReservedIds::isReserved(currentId())) return;
    const int recNo = products.recNo();
    if (Tag == 0) {
        Form7->setWindowTitle(QStringLiteral("Изменение данных изделия (7)"));
        Form7->Tag = 2;
        Form7->ProductId = currentId();
        Form7->Edit1->setText(products.value(QStringLiteral("marka")).toString().trimmed());
        // The boxes factor goes through amountText, so 1.250000 from the database shows as "1.25".
        Form7->Edit2->setText(amountText(products.value(QStringLiteral("massa"))));
        Form7->cb_item->reopen();
        // Selects the product's current group in the combo box by its key.
        Form7->cb_item->setKeyValue(products.value(QStringLiteral("id_class_item")));
        showChild(Form7);
    } else {
        // In picker use, the trimmed brand and the id go back to the caller.
        handBack(products.value(QStringLiteral("marka")).toString().trimmed(), currentId());
    }
    Form7->cb_item->closeRows();
    products.setRecNo(recNo);
}

QString TForm3::deleteThresholdText(const QDate& today) {
    // January wraps to 12, and the year is always 2000: on 15 March this yields "01.2.2000".
    const int previous = today.month() == 1 ? 12 : today.month() - 1;
    return QStringLiteral("01.") + QString::number(previous) + QStringLiteral(".2000");
}

void TForm3::Button3Click() {
    if (!hasCurrentRow() || ReservedIds::isReserved(currentId())) return;
    const qint64 id = currentId();
    const QDate threshold =
        QDate::fromString(deleteThresholdText(QDate::currentDate()), QStringLiteral("dd.M.yyyy"));

    // Each query is closed before its parameters are bound, so every delete reads the counts
    // afresh.
    Izdel_Smena.close();
    Izdel_Smena.setParam(QStringLiteral("id_ii"), id);
    Izdel_Smena.setParam(QStringLiteral("dt"), threshold);
    Izdel_Smena.open();
    const qint64 records = Izdel_Smena.value(QStringLiteral("cnt")).toLongLong();
    Izdel_Smena.close();
    ii_oper.close();
    ii_oper.setParam(QStringLiteral("id_ii"), id);
    ii_oper.open();
    const qint64 operations = ii_oper.value(QStringLiteral("cnt")).toLongLong();
    ii_oper.close();

    // Every question is asked before anything is deleted; only a final Yes deletes.
    if (operations > 0 && !Messages::ask(kAskOperations, kDeleteCaption)) {
        Messages::show(
            QStringLiteral("Изделие не удалено: его расценки (операции) оставлены, а без изделия они "
                           "остались бы ни к чему не привязаны."),
            kDeleteCaption, Messages::Icon::Information);
        return;
    }
    // The second question mentions the shift records when any were counted since the threshold;
    // otherwise it is the plain question.
    if (!Messages::ask(records > 0 ? kAskWithRecords : kAskProduct, kDeleteCaption)) return;
    deleteProduct(id);
    // Goes back to the first row, since the current product no longer exists.
    reopenAt(1);
}

void TForm3::deleteProduct(qint64 id) {
    WaitCursor wait;
    const QString connection = conn();
    Transaction tx(connection);

    // The cells the product's records fill; they are summed again once the records are gone.
    Dataset keys(connection,
                 {QStringLiteral("select distinct w_id, smena, data from accounts_dep.smena where "
                                 "i_id=:id order by data, w_id, smena")});
    // The cells are read before any delete, because once the smena rows are gone they can no
    // longer be found.
    keys.setParam(QStringLiteral("id"), id);
    keys.open();
    struct Cell {
        int worker;
        int shift;
        QDate date;
    };
    QVector<Cell> cells;
    cells.reserve(keys.recordCount());
    for (int row = 0; row < keys.recordCount(); ++row)
        cells.push_back({keys.valueAt(row, QStringLiteral("w_id")).toInt(),
                         keys.valueAt(row, QStringLiteral("smena")).toInt(),
                         keys.valueAt(row, QStringLiteral("data")).toDate()});
    keys.release();

    Command& del = DataModule6->DelSmena;
    // The order matters: norms are found through this product's oper rows, so they must go before
    // the operations; the product row goes last.
    const QStringList statements = {
        QStringLiteral("delete from accounts_dep.smena s where s.i_id =:id"),
        QStringLiteral(
            "delete from accounts_dep.norm n where n.o_id in (select o.id from accounts_dep.oper o "
            "where o.i_id =:id)"),
        QStringLiteral("delete from accounts_dep.oper o where o.i_id =:id"),
        QStringLiteral("delete from cmn_gds_and_srv.gds_and_srv  where id=:id"),
    };
    for (const QString& sql : statements) {
        del.setSql(sql);
        del.setParams({{QStringLiteral("id"), id}});
        del.execute();
    }
    // Each distinct worker, shift and date cell is recomputed once, after all its records are
    // gone, while still inside the transaction.
    for (const Cell& c : cells)
        HoursGridUpkeep::afterDelete(PieceWorkKey(c.worker, c.shift), c.date);
    // Nothing is committed until every delete and every grid update has run.
    tx.commit();
}
