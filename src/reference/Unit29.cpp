#include "reference/Unit29.h"

#include "db/Statements.h"

#include "db/Unit6.h"
#include "reference/Unit26.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TForm29* Form29 = nullptr;

namespace {

// A new group is a level-2 item of the plant's nomenclature classifier (the one its groups
// already belong to; 1 on a plant with none yet), set here rather than left to a database
// default that a plant's database may not have.
const QString kInsertGroup = QStringLiteral(
    "INSERT INTO cmn_classifier.item(s_caption, b_excluded, id_level, id_classifier, id_parent) "
    "VALUES(:s_caption, "
    ":b_excluded, 2, coalesce((select min(id_classifier) from cmn_classifier.item where id_level=2), 1), "
    "(select min(id_parent) from cmn_classifier.item where id_level=2))");
const QString kUpdateGroup = QStringLiteral(
    "UPDATE cmn_classifier.item SET s_caption=:s_caption, b_excluded=:b_excluded where id=:id");
const Statements::Registered kStatements{kInsertGroup, kUpdateGroup};

} // namespace

TForm29::TForm29(QWidget* parent)
    : EditDialog(QStringLiteral("Номенклатурная группа"), parent, "Button6", QStringLiteral("Выход")) {
    Button6 = cancelButton();
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("Ведение групп (29)"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(254);
    CheckBox1 = new QCheckBox(QStringLiteral("&Не используется"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("Не используется"));
    addField(QStringLiteral("&Наименование"), Edit1);
    addField(CheckBox1);
    finishLayout(420);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm29::Button1Click);
    if (!Form29) Form29 = this;
}

TForm29::~TForm29() {
    if (Form29 == this) Form29 = nullptr;
}

void TForm29::FormActivate() {
    Edit1->setFocus();
}

void TForm29::Button1Click() {
    // A group without a name could not be told apart in the pickers and timesheets.
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Messages::error(QStringLiteral("Наименование нужно заполнить!"));
        return;
    }
    QVariantMap values{{QStringLiteral("s_caption"), name},
                       {QStringLiteral("b_excluded"), CheckBox1->isChecked() ? 1 : 0}};
    if (Tag != 1) values.insert(QStringLiteral("id"), GroupId);
    Command& cmd = DataModule6->SQL_exec;
    cmd.setSql(Tag == 1 ? kInsertGroup : kUpdateGroup);
    cmd.setParams(values);
    cmd.execute();
    Dataset& groups = Form26->item;
    groups.close();
    groups.open();
    done(QDialog::Accepted);
}
