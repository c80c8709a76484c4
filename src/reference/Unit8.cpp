/*
 * List window over DataModule6->Vid_oper, used to keep operation types and to pick one into the
 * operation dialog. Tag 0 opens Form9 to rename a type; any other Tag hands the chosen name and id
 * back. Form9 re-reads Vid_oper itself after a write. A row whose id ReservedIds marks reserved
 * can be neither changed, chosen nor deleted.
 */
#include "reference/Unit8.h"

#include "db/ReservedIds.h"
#include "db/Unit6.h"
#include "reference/References.h"
#include "reference/Unit9.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent)
    : ListWindow(DataModule6->Vid_oper, {{QStringLiteral("vid"), QStringLiteral("Операции")}}, parent),
      m_delete(QLatin1String(TDataModule6::kConnectionName),
               {QStringLiteral("delete from accounts_dep.vid_oper where id=:id")}) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Виды операций (8)"));
    DBGrid1->setAccessibleName(QStringLiteral("Виды операций"));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // The filter matches type names from their start; the box starts hidden.
    setFilterRule(QStringLiteral("vid"), FilterMatch::Prefix, FilterKeys::AllKeys);
    Edit1->setFixedWidth(140);
    Edit1->setVisible(false); // only the picker shows the filter box
    useStandardBar(this, &TForm8::Button1Click, &TForm8::Button2Click, &TForm8::Button3Click);
    setFixedSize(520, 500);
    if (!Form8) Form8 = this;
}

TForm8::~TForm8() {
    if (Form8 == this) Form8 = nullptr;
}

int TForm8::openFromMenu(FormBase* caller) {
    ListLaunch how = maintenanceLaunch();
    // From the menu, the dataset's filter is switched off before showing, so a filter left over
    // from picking does not hide types here.
    how.beforeShow = [this] { listDataset().setFiltered(false); };
    return launch(caller, how);
}

int TForm8::pickForOperation(FormBase* caller, PickTarget target) {
    setPickTarget(target);
    ListLaunch how = pickerLaunch(1);
    how.chooseNotDefaultAfter = true;
    how.hideFilterAfter = true;
    return launch(caller, how);
}

void TForm8::FormActivate() {
    if (Edit1->isVisible()) Edit1->setFocus();
}

void TForm8::Button1Click() {
    Form9->Edit1->clear();
    Form9->setWindowTitle(QStringLiteral("Заведение нового вида операций"));
    Form9->Tag = 1;
    // No reopen here, because Form9's save closes and reopens Vid_oper itself.
    showChild(Form9);
}

void TForm8::Button2Click() {
    Dataset& types = listDataset();
    // Reserved ids are skipped silently, both for renaming and for choosing.
    if (!hasCurrentRow() || ReservedIds::isReserved(currentId())) return;
    const QString name = types.value(QStringLiteral("vid")).toString().trimmed();
    if (Tag != 0) {
        handBack(name, currentId());
        return;
    }
    Form9->setWindowTitle(QStringLiteral("Изменение данных вида операции"));
    Form9->Tag = 2;
    Form9->TypeId = int(currentId());
    Form9->Edit1->setText(name);
    showChild(Form9);
}

void TForm8::Button3Click() {
    // The reserved check comes before the question, so a reserved row is never offered for
    // deletion.
    if (!hasCurrentRow() || ReservedIds::isReserved(currentId())) return;
    const int id = int(currentId());
    if (!Messages::ask(QStringLiteral("Удалить вид операции?"), QStringLiteral("Удаление"))) return;
    // A type that operations or auxiliary records still use stays: they would name no kind of work.
    const QString refusal = References::operationTypeInUse(id);
    if (!refusal.isEmpty()) {
        Messages::error(refusal);
        return;
    }
    m_delete.setParams({{QStringLiteral("id"), id}});
    m_delete.execute();
    // After a delete, the list reopens at its first record.
    reopenAt(1);
}
