/*
 * Dialog for one operation type's name. Tag 1 inserts a new accounts_dep.vid_oper row; any other
 * Tag renames the row TypeId. The name is trimmed, must not be empty and, compared in upper case,
 * must differ from every other type. After the write, DataModule6->Vid_oper is re-read so the type
 * list shows the change.
 */
#include "reference/Unit9.h"

#include "db/Statements.h"

#include "db/Unit6.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TForm9* Form9 = nullptr;

namespace {

const QString kNameCountNew =
    QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)=:vid");
const QString kNameCountOther =
    QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)=:vid and id<>:id");
const QString kInsertType = QStringLiteral("insert into accounts_dep.vid_oper(vid) values(:vid)");
const QString kRenameType = QStringLiteral("update accounts_dep.vid_oper set vid=:vid where id=:id");
// Both write texts are passed to Statements::Registered when statics are initialised.
const Statements::Registered kStatements{kInsertType, kRenameType};

} // namespace

TForm9::TForm9(QWidget* parent)
    : EditDialog(QStringLiteral("Вид операции"), parent),
      vid_oper(QLatin1String(TDataModule6::kConnectionName)) {
    Button2 = cancelButton();
    setObjectName(QStringLiteral("Form9"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The stored name is fixed-width, 128 characters.
    Edit1->setMaxLength(128);
    addField(QStringLiteral("&Операция"), Edit1);
    finishLayout(420);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    if (!Form9) Form9 = this;
}

TForm9::~TForm9() {
    if (Form9 == this) Form9 = nullptr;
}

void TForm9::FormActivate() {
    Edit1->setFocus();
}

void TForm9::Button1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Messages::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const bool isNew = Tag == 1;
    // The uniqueness check runs on the upper-cased name, so "сварка" and "Сварка" clash. A rename
    // leaves out TypeId itself.
    QVariantMap check{{QStringLiteral("vid"), name.toUpper()}};
    if (!isNew) check.insert(QStringLiteral("id"), TypeId);
    // When countCheck reports a match, nothing is written and the dialog stays open.
    if (DataModule6->countCheck(isNew ? kNameCountNew : kNameCountOther, check,
                                QStringLiteral("Такая операция уже заведена!")))
        return;

    // The one command takes the insert or the rename text on each save, matching the parameters
    // added below.
    vid_oper.setSql(isNew ? kInsertType : kRenameType);
    QVariantMap values{{QStringLiteral("vid"), name}};
    if (!isNew) values.insert(QStringLiteral("id"), TypeId);
    vid_oper.setParams(values);
    vid_oper.execute();
    // Re-reading the shared Vid_oper dataset is what refreshes the operation type list after the
    // add or rename.
    Dataset& types = DataModule6->Vid_oper;
    types.close();
    types.open();
    done(QDialog::Accepted);
}
