/*
 * Lists operation prices from DataModule6->Oper and lets them be added, changed and deleted
 * through Form10. It also opens the norm editor Form22, exports every operation to a spreadsheet,
 * and serves as the operation picker of the shift record dialog. With Tag 0 a change opens Form10;
 * otherwise the current row is handed back through m_target, with its price adjusted by shiftPrice
 * from Form1's day-off box and shift number. An operation is deleted together with its norms in
 * one transaction, and only while no shift record names it.
 */
#include "reference/Unit4.h"

#include "db/Statements.h"

#include "db/ReservedIds.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "journal/Unit1.h"
#include "reference/References.h"
#include "reference/Unit10.h"
#include "reference/Unit22.h"
#include "ui/BusyWindow.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>

TForm4* Form4 = nullptr;

namespace {

// naimen 0 is finished goods and any other value is blanks; a null value reads as 0 and so also
// gives "Готовая продукция".
QString kindText(const QVariant& naimen) {
    return naimen.toInt() == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

// Nine columns; id, i_id and oper_vid are loaded but hidden, so that the handlers can read them
// from the current row.
QVector<GridColumn> priceColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn price{QStringLiteral("cena"), QStringLiteral("Цена (min)"), right};
    // The price column is displayed through DatasetModel::priceText.
    price.format = &DatasetModel::priceText;
    GridColumn id{QStringLiteral("id"), QStringLiteral("id")};
    id.visible = false;
    GridColumn product{QStringLiteral("i_id"), QStringLiteral("i_id")};
    product.visible = false;
    GridColumn type{QStringLiteral("oper_vid"), QStringLiteral("oper_vid")};
    type.visible = false;
    return {
        {QStringLiteral("marka"), QStringLiteral("Марка")},
        {QStringLiteral("s_caption"), QStringLiteral("Ном. гр. ")},
        {QStringLiteral("vid"), QStringLiteral("Опреция")},
        price,
        {QStringLiteral("nmn"), QStringLiteral("Вид")},
        id,
        product,
        type,
        {QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"), right},
    };
}

// Every operation, with or without norms, and the price the list shows: its lowest norm.
const QStringList kExportSql = {
    QStringLiteral(
        "select izdel.MARKA, vid_oper.VID, oper.NAIMEN,(SELECT (CASE naimen WHEN 0 THEN 'Готовая "
        "продукция' ELSE 'Заготовки' END)) as nmn, (select min(n.price) from accounts_dep.norm n where "
        "n.o_id=oper.id)::numeric as cena, oper.id, oper.i_id,"),
    QStringLiteral(
        " oper.VID as oper_vid from accounts_dep.OPER,accounts_dep.IZDEL,accounts_dep.VID_OPER where "
        "OPER.i_id=IZDEL.id "),
    QStringLiteral("and oper.vid=vid_oper.id order by izdel.marka, vid_oper.vid, oper.naimen"),
};
// Registers the export query as one statement, with its three parts joined by newlines.
const Statements::Registered kStatements{kExportSql.join(QLatin1Char('\n'))};

} // namespace

TForm4::TForm4(QWidget* parent) : ListWindow(DataModule6->Oper, priceColumns(), parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Цены (4)"));
    DBGrid1->setAccessibleName(QStringLiteral("Цены"));
    // One width per column of priceColumns; a zero leaves that hidden column as it is.
    const int widths[] = {150, 170, 190, 90, 130, 0, 0, 0, 90};
    for (int i = 0; i < int(std::size(widths)); ++i)
        if (widths[i]) DBGrid1->setColumnWidth(i, widths[i]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Button5 = makeButton("Button5", QStringLiteral("Excel"));
    CheckBox1 = new QCheckBox(QStringLiteral("Цены"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("Цены"));
    CheckBox1->setToolTip(QStringLiteral("Двойной щелчок открывает нормативы операции"));
    // Typing filters operations by the brand containing the text anywhere.
    setFilterRule(QStringLiteral("marka"), FilterMatch::Contains, FilterKeys::AllKeys, true);
    Edit1->setFixedWidth(160);
    setListButtons(Button1, Button2, Button3, Button1);
    layOut({Button1, Button2, Button3, Edit1, Button5, CheckBox1}, {Button4});
    setFixedSize(900, 560);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm4::DBGrid1DblClick);
    if (!Form4) Form4 = this;
}

TForm4::~TForm4() {
    if (Form4 == this) Form4 = nullptr;
}

int TForm4::openFromMenu(FormBase* caller) {
    return launch(caller, maintenanceLaunch());
}

int TForm4::pickForShiftRecord(FormBase* caller, OperationPickTarget target, int currentOperationId) {
    // The target's pointers are kept until handBackOperation writes through them.
    m_target = target;
    ListLaunch how = pickerLaunch(1);
    // After opening, the cursor goes to the operation the record already has; if that is 0 or is
    // not found, it goes to the first row.
    how.afterOpen = [this, currentOperationId] {
        if (currentOperationId == 0 || !listDataset().locate(QStringLiteral("id"), currentOperationId))
            listDataset().first();
    };
    how.chooseNotDefaultAfter = true;
    // The filter goes off with the chosen operation still current: the dialog reads its base price.
    how.afterReturn = [this] {
        const QVariant chosen = listDataset().value(QStringLiteral("id"));
        listDataset().setFiltered(false);
        if (chosen.isValid())
            listDataset().locate(QStringLiteral("id"), chosen);
    };
    // The shift record dialog reads on in the list (the base price of the row chosen).
    how.closeAfter = false;
    return launch(caller, how);
}

// A day off doubles the price, shift 3 adds 20 % and shift 4 adds 50 %; other shifts add nothing.
// For example, 100 on a day off in shift 3 gives 100 × 2 × 1.2 = 240, and 100 in shift 4 on an
// ordinary day gives 150.
double TForm4::shiftPrice(double listPrice, bool dayOff, int shift) {
    double price = listPrice;
    if (dayOff) price *= 2;
    if (shift == 3)
        price *= 1.2;
    else if (shift == 4)
        price *= 1.5;
    return price;
}

void TForm4::FormActivate() {
    if (Edit1->isVisible()) Edit1->setFocus();
}

void TForm4::Button1Click() {
    // Prepares Form10 for a new operation price, with the kind combo on its first entry, Tag 1.
    Form10->Edit1->clear();
    Form10->Edit2->clear();
    Form10->ComboBox1->setCurrentIndex(0);
    Form10->setWindowTitle(QStringLiteral("Заведение новой цены за операцию"));
    Form10->Tag = 1;
    showChild(Form10);
}

void TForm4::Button2Click() {
    Dataset& prices = listDataset();
    if (!hasCurrentRow() || ReservedIds::isReserved(currentId())) return;
    // In picker use, the change button chooses the row instead.
    if (Tag != 0) {
        handBackOperation();
        return;
    }
    Form10->setWindowTitle(QStringLiteral("Изменение данных о цене за операцию"));
    Form10->Tag = 2;
    Form10->Edit1->setText(prices.value(QStringLiteral("marka")).toString().trimmed());
    Form10->Edit2->setText(prices.value(QStringLiteral("vid")).toString().trimmed());
    // naimen 0 selects entry 0, and any other value selects entry 1.
    Form10->ComboBox1->setCurrentIndex(prices.value(QStringLiteral("naimen")).toInt() == 0 ? 0 : 1);
    // Form10 receives the product, operation type and operation ids of the row being changed.
    Form10->ProductId = prices.value(QStringLiteral("i_id")).toInt();
    Form10->OpTypeId = prices.value(QStringLiteral("oper_vid")).toInt();
    Form10->OperationId = int(currentId());
    showChild(Form10);
}

void TForm4::handBackOperation() {
    const Dataset& prices = listDataset();
    const int productId = prices.value(QStringLiteral("i_id")).toInt();
    const QVariant naimen = prices.value(QStringLiteral("naimen"));
    // Each target field is written only when the caller supplied a place for it.
    if (m_target.productId) *m_target.productId = productId;
    if (m_target.operationId) *m_target.operationId = int(currentId());
    if (m_target.kind) *m_target.kind = naimen.toInt();
    // The list price is the row's cena, which is the operation's lowest norm price; shiftPrice
    // then applies Form1's CBox1 state as dayOff and ShiftSelector as the shift.
    if (m_target.price)
        *m_target.price = shiftPrice(prices.value(QStringLiteral("cena")).toDouble(),
                                     Form1->CBox1->isChecked(), Form1->ShiftSelector);
    if (m_target.operationBox) {
        // The brand is read from izdel by the product id, not taken from the grid's marka.
        const QString brand =
            DataModule6
                ->readValue(QStringLiteral("select marka from accounts_dep.izdel where id=:id"),
                            {{QStringLiteral("id"), productId}})
                .toString()
                .trimmed();
        // The box text is brand, operation and kind joined by "; ", for example "brand; operation;
        // Заготовки".
        m_target.operationBox->setText(brand + QStringLiteral("; ") +
                                       prices.value(QStringLiteral("vid")).toString().trimmed() +
                                       QStringLiteral("; ") + kindText(naimen));
    }
    done(QDialog::Accepted);
}

void TForm4::DBGrid1DblClick() {
    // With "Цены" unchecked, or in any picker use, a double click acts like the change button.
    if (!CheckBox1->isChecked() || Tag != 0) {
        Button2Click();
        return;
    }
    // Opens Form22 with the norms of the current operation.
    if (hasCurrentRow()) Form22->openFor(this, int(currentId()));
}

void TForm4::Button3Click() {
    if (!hasCurrentRow() || ReservedIds::isReserved(currentId())) return;
    const int id = int(currentId());
    // The question comes before the usage check, so an operation in use is refused only after the
    // user answers Yes.
    if (!Messages::ask(QStringLiteral("Удалить операцию?"), QStringLiteral("Удаление"))) return;
    // An operation that shift records name stays: they would drop out of the journal.
    const QString refusal = References::operationInUse(id);
    if (!refusal.isEmpty()) {
        Messages::error(refusal);
        return;
    }
    // The operation goes with its norms, both or neither.
    Transaction tx(QLatin1String(TDataModule6::kConnectionName));
    // The norms are deleted first, then the operation row through Oper_del.
    Command norms(QLatin1String(TDataModule6::kConnectionName),
                  {QStringLiteral("delete from accounts_dep.norm where o_id=:id")});
    norms.setParams({{QStringLiteral("id"), id}});
    norms.execute();
    Command& del = DataModule6->Oper_del;
    del.setParams({{QStringLiteral("id"), id}});
    del.execute();
    tx.commit();
    // Goes back to the first row, since the deleted one no longer exists.
    reopenAt(1);
}

void TForm4::Button5Click() {
    BusyWindow busy(this);
    // The export runs its own query instead of reading the filtered grid, so every operation is
    // written.
    Dataset XLS_Rep(QLatin1String(TDataModule6::kConnectionName), kExportSql);
    XLS_Rep.open();
    SpreadsheetWriter& excel = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::A);
    excel.setTitle(QStringLiteral("Цены"));
    // If OpenWorkbook returns -1, the export ends with nothing written.
    if (excel.OpenWorkbook() == -1) return;
    // Each cell is the value alone; the columns are fitted so that brands and operation
    // names are read whole.
    const auto write = [&excel](int column, int line, const QString& value) {
        excel.WriteCell(1, column, line, value, false, true, false);
    };
    const QString headers[] = {QStringLiteral("Марка"), QStringLiteral("Операция"), QStringLiteral("Цена"),
                               QStringLiteral("Вид")};
    for (int column = 1; column <= 4; ++column)
        write(column, 1, headers[column - 1]);
    for (int row = 0; row < XLS_Rep.recordCount(); ++row) {
        const int line = row + 2;
        const QVariant price = XLS_Rep.valueAt(row, QStringLiteral("cena"));
        write(1, line, DatasetModel::displayText(XLS_Rep.valueAt(row, QStringLiteral("marka")), -1));
        write(2, line, DatasetModel::displayText(XLS_Rep.valueAt(row, QStringLiteral("vid")), -1));
        // A null price leaves the cell empty; otherwise up to 15 significant digits are written,
        // so 12.5 becomes "12.5".
        write(3, line, price.isNull() ? QString() : QString::number(price.toDouble(), 'g', 15));
        write(4, line, kindText(XLS_Rep.valueAt(row, QStringLiteral("naimen"))));
    }
    // The workbook is made visible only after all rows are written.
    excel.SetVisible(true);
    XLS_Rep.release();
}
