/*
 * Edits one operation of the price list: the product and the operation type are filled in by
 * pickers, and the kind comes from the combo box. Button1Click checks that both picked fields are
 * filled, rejects a duplicate of vid, naimen and i_id through DataModule6->countCheck, and then
 * inserts or updates through DataModule6's commands. After the write the Oper dataset is reopened
 * and the dialog closes as accepted. A newly inserted operation goes straight to enterFirstNorm,
 * which opens the norm editor and deletes the operation again if it still has no norm when that
 * editor returns.
 */
#include "reference/Unit10.h"

#include "db/Statements.h"

#include "db/Unit6.h"
#include "reference/Unit22.h"
#include "reference/Unit3.h"
#include "reference/Unit8.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// Points to the first dialog constructed; the destructor clears it only when that same dialog goes
// away.
TForm10* Form10 = nullptr;

namespace {

// Used for a new operation, where any matching row is a duplicate.
const QString kCountNew = QStringLiteral(
    "select count(ID) as cnt from accounts_dep.OPER where vid=:vid and naimen=:naimen and i_id=:i_id");
// Used for a change, where `id<>:id` keeps the row being edited from counting as its own
// duplicate.
const QString kCountOther = QStringLiteral("select count(*) as cnt from accounts_dep.OPER where vid=:vid and "
                                           "naimen=:naimen and i_id=:i_id and id<>:id");
const Statements::Registered kStatements{kCountNew, kCountOther};
// The price starts at 0, and `returning id` hands the new id to enterFirstNorm.
const QString kInsertOperation =
    QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (:oper_vid, :naimen, "
                   ":i_id, 0) returning id");
const QString kUpdateOperation =
    QStringLiteral("update accounts_dep.oper set vid=:oper_vid, naimen=:naimen,  i_id=:i_id where id=:id");

// A box filled by a picker: read-only and passed over by Tab.
QLineEdit* pickedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    // ClickFocus keeps Tab from stopping on a box that cannot be typed into.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

TForm10::TForm10(QWidget* parent) : EditDialog(QStringLiteral("Цена операции"), parent) {
    Button2 = cancelButton();
    setObjectName(QStringLiteral("Form10"));
    Edit1 = pickedBox(GroupBox1, "Edit1");
    Edit2 = pickedBox(GroupBox1, "Edit2");
    Button3 = makeButton("Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать изделие"));
    Button4 = makeButton("Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать вид операции"));
    // A focused "..." takes Enter, as the dialog opens with the focus on the product's.
    for (QPushButton* b : {Button3, Button4})
        b->setFixedWidth(32);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    addField(QStringLiteral("&Марка изделия"), Edit1, Button3);
    addField(QStringLiteral("&Операция"), Edit2, Button4);
    addField(QStringLiteral("&Вид"), ComboBox1);
    finishLayout(460);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm10::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm10::Button4Click);
    // A second dialog built while one exists does not take over the global pointer.
    if (!Form10) Form10 = this;
}

TForm10::~TForm10() {
    if (Form10 == this) Form10 = nullptr;
}

void TForm10::FormActivate() {
    Button3->setFocus();
}

void TForm10::Button3Click() {
    Form3->pickForOperation(this, {Edit1, &ProductId});
}

void TForm10::Button4Click() {
    Form8->pickForOperation(this, {Edit2, &OpTypeId});
}

void TForm10::Button1Click() {
    // The combo index is stored as naimen itself: 0 for finished products, 1 for blanks.
    const int kind = ComboBox1->currentIndex();
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Any Tag other than 1 is treated as a change of OperationId.
    const bool isNew = Tag == 1;
    QVariantMap check{{QStringLiteral("vid"), OpTypeId},
                      {QStringLiteral("naimen"), kind},
                      {QStringLiteral("i_id"), ProductId}};
    if (!isNew) check.insert(QStringLiteral("id"), OperationId);
    // A true result means a duplicate was reported, and nothing is written.
    if (DataModule6->countCheck(isNew ? kCountNew : kCountOther, check,
                                QStringLiteral("Операция с такими параметрами уже заведена!")))
        return;

    const QVariantMap values{{QStringLiteral("oper_vid"), OpTypeId},
                             {QStringLiteral("naimen"), kind},
                             {QStringLiteral("i_id"), ProductId}};
    if (isNew) {
        Command& insert = DataModule6->Oper_ins;
        insert.setSql(kInsertOperation);
        insert.setParams(values);
        // The id returned by the insert is what the norm editor is opened for.
        enterFirstNorm(insert.executeScalar().toInt());
    } else {
        Command& update = DataModule6->Oper_ed;
        update.setSql(kUpdateOperation);
        QVariantMap withId = values;
        withId.insert(QStringLiteral("id"), OperationId);
        update.setParams(withId);
        update.execute();
    }
    // The price list is reopened so it shows the inserted or changed row.
    Dataset& prices = DataModule6->Oper;
    prices.close();
    prices.open();
    done(QDialog::Accepted);
}

void TForm10::enterFirstNorm(int operationId) {
    Form22->openFor(this, operationId);
    // The norms are counted only after openFor has returned, so any norms typed in the editor are
    // included.
    Dataset norms(QLatin1String(TDataModule6::kConnectionName),
                  {QStringLiteral("select count(*) as cnt from accounts_dep.norm where o_id=:o_id")});
    norms.setParam(QStringLiteral("o_id"), operationId);
    norms.open();
    const bool hasNorm = norms.value(QStringLiteral("cnt")).toInt() > 0;
    norms.release();
    if (hasNorm) return;
    // Without a norm the operation cannot be seen, picked or priced anywhere, and it would
    // stand in the way of entering it again: it is not kept.
    Command& del = DataModule6->Oper_del;
    // The operation is removed by its id through DataModule6's Oper_del command.
    del.setParams({{QStringLiteral("id"), operationId}});
    del.execute();
    Messages::show(QStringLiteral("Операция не записана: для нее не введено ни одного норматива."),
                   QStringLiteral("Ошибка"), Messages::Icon::Warning);
}
