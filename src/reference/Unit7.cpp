/*
 * Product dialog that checks a brand, a decimal factor and a nomenclature group, then inserts or
 * updates a row of cmn_gds_and_srv.gds_and_srv. Tag 1 inserts; any other Tag updates the row whose
 * id is ProductId. Before writing, a case-insensitive count rejects a brand that another product
 * already uses. After writing, the shared Izdel dataset is closed and reopened so that lists built
 * on it show the change.
 */
#include "reference/Unit7.h"

#include "db/Unit6.h"
#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/LookupBox.h"
#include "ui/Messages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TForm7* Form7 = nullptr;

namespace {

// Both counts compare upper(marka) with a parameter that Button1Click upper-cases, so "ab-1" and
// "AB-1" count as one brand. The second count leaves out the product being changed, so keeping its
// own brand is not a clash.
const QString kBrandCountNew =
    QStringLiteral("select count(*) as cnt from accounts_dep.izdel where upper(marka)=:marka");
const QString kBrandCountOther =
    QStringLiteral("select count(*) as cnt from accounts_dep.izdel where upper(marka)=:marka and id<>:id");
const QString kInsertProduct =
    QStringLiteral("INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, "
                   "id_class_item)VALUES(:marka, '', 6, :massa,:id_class_item)");
const QString kUpdateProduct =
    QStringLiteral("UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption=:marka, s_description='', id_msm_bs=6, "
                   "massa=:massa, id_class_item=:id_class_item where id=:id");

} // namespace

// The group box lists classifier items of level 2 that are not excluded, ordered by caption.
TForm7::TForm7(QWidget* parent)
    : EditDialog(QStringLiteral("Данные об изделии"), parent),
      item(QLatin1String(TDataModule6::kConnectionName),
           {QStringLiteral(
               "select * from cmn_classifier.item where id_level=2 and b_excluded=0 order by s_caption")}) {
    Button2 = cancelButton();
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Изделие"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(254);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The factor box takes at most 20 characters, typed through the DecimalTyping validator.
    Edit2->setMaxLength(20);
    Edit2->setValidator(new DecimalTyping(Edit2));
    cb_item = new LookupBox(item, QStringLiteral("id"), QStringLiteral("s_caption"), GroupBox1);
    cb_item->setObjectName(QStringLiteral("cb_item"));
    cb_item->setAccessibleName(QStringLiteral("Номенклатурная группа"));
    cb_item->setToolTip(QStringLiteral("Номенклатурная группа"));
    cb_item->setPlaceholderText(QStringLiteral("Номенклатурная группа"));
    addField(QStringLiteral("&Марка"), Edit1);
    addField(QStringLiteral("&Расценка"), Edit2);
    addField(cb_item);
    finishLayout(460);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    if (!Form7) Form7 = this;
}

TForm7::~TForm7() {
    if (Form7 == this) Form7 = nullptr;
}

void TForm7::FormActivate() {
    Edit1->setFocus();
}

void TForm7::Button1Click() {
    const QString brand = Edit1->text().trimmed();
    const QString amount = Edit2->text().trimmed();
    // A group key of 0 counts as no group chosen, the same as an empty box.
    if (brand.isEmpty() || amount.isEmpty() || !cb_item->hasChoice() ||
        cb_item->keyValue().toLongLong() == 0) {
        Messages::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The box lets through several marks ("1.2.3"); such a text is no number to store.
    if (!isPlainDecimal(amount)) {
        Messages::error(QStringLiteral("Расценка должна быть числом, например 1.5"));
        return;
    }
    // Only Tag 1 inserts; Tag 2 or any other value updates ProductId.
    const bool isNew = Tag == 1;
    QVariantMap check{{QStringLiteral("marka"), brand.toUpper()}};
    if (!isNew) check.insert(QStringLiteral("id"), ProductId);
    // When countCheck reports a match, the save stops here with nothing written and the dialog
    // still open.
    if (DataModule6->countCheck(isNew ? kBrandCountNew : kBrandCountOther, check,
                                QStringLiteral("Такая марка изделия уже заведена!")))
        return;

    Command& cmd = DataModule6->SQL_exec;
    cmd.setSql(isNew ? kInsertProduct : kUpdateProduct);
    QVariantMap values{{QStringLiteral("marka"), brand},
                       {QStringLiteral("massa"), amount},
                       {QStringLiteral("id_class_item"), cb_item->keyValue().toLongLong()}};
    if (!isNew) values.insert(QStringLiteral("id"), ProductId);
    cmd.setParams(values);
    cmd.execute();
    Dataset& products = DataModule6->Izdel;
    // Closing and reopening Izdel re-reads the products, so the new or changed row appears.
    products.close();
    products.open();
    done(QDialog::Accepted);
}
