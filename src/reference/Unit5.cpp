/*
 * Worker list window over DataModule6->Workers, used both to keep the plant's workers and to pick
 * one for another window. Button2Click branches on Tag, which each launcher chooses: Tag 0 edits
 * the worker in Form2; Tag 11 asks Form132 for the assistant's hours and writes them through the
 * pointers saved by pickAssistant; the other tags hand the trimmed name and id back through the
 * pick target. Adding and deleting go through Form2 and its person command, and the list is
 * reopened afterwards.
 */
#include "reference/Unit5.h"

#include "db/Unit6.h"
#include "reference/References.h"
#include "reference/Unit2.h"
#include "team/Unit132.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm5* Form5 = nullptr;

namespace {

// Two grid columns, the name and the staff position; the constructor's filter rule matches names
// from their start.
QVector<GridColumn> workerColumns() {
    return {
        {QStringLiteral("fio"), QStringLiteral("ФИО")},
        {QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность")},
    };
}

} // namespace

TForm5::TForm5(QWidget* parent) : ListWindow(DataModule6->Workers, workerColumns(), parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Список рабочих"));
    DBGrid1->setAccessibleName(QStringLiteral("Рабочие"));
    DBGrid1->setColumnWidth(0, 280);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    setFilterRule(QStringLiteral("fio"), FilterMatch::Prefix, FilterKeys::AllKeys);
    Edit1->setFixedWidth(160);
    useStandardBar(this, &TForm5::Button1Click, &TForm5::Button2Click, &TForm5::Button3Click);
    setFixedSize(600, 520);
    // Form5 names the first window constructed; the destructor clears it only when it is that same
    // window.
    if (!Form5) Form5 = this;
}

TForm5::~TForm5() {
    if (Form5 == this) Form5 = nullptr;
}

int TForm5::openFromMenu(FormBase* caller) {
    return launch(caller, maintenanceLaunch());
}

int TForm5::pickWorker(FormBase* caller, int tag, PickTarget target) {
    setPickTarget(target);
    ListLaunch how = pickerLaunch(tag);
    // Every picker launch shows the choose button, whatever the tag.
    how.chooseVisible = true;
    if (tag == 11) how.addVisible.reset(); // the assistant picker leaves "Добавить" as it was
    return launch(caller, how);
}

int TForm5::pickForShiftRecord(FormBase* caller, PickTarget target) {
    return pickWorker(caller, 1, target);
}

int TForm5::pickAssistant(FormBase* caller, int* workerId, double* hours) {
    // These pointers are used only by Button2Click's Tag 11 branch, which writes through each one
    // only when it is non-null. The pick target stays empty because no name is handed back.
    m_assistantId = workerId;
    m_assistantHours = hours;
    return pickWorker(caller, 11, {});
}

int TForm5::pickForAuxWork(FormBase* caller, PickTarget target) {
    return pickWorker(caller, 24, target);
}

int TForm5::pickForDistribution(FormBase* caller, PickTarget target) {
    return pickWorker(caller, 33, target);
}

void TForm5::FormActivate() {
    // Chosen drops to 0 on every activation, so a 1 read after the window closes comes from this
    // showing only.
    Chosen = 0;
    if (Edit1->isVisible()) Edit1->setFocus();
}

void TForm5::Button1Click() {
    Form2->Edit1->clear();
    Form2->setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    Form2->Tag = 1;
    Form2->forgetStoredDepartment();
    Form2->reopenLookups();
    showChild(Form2);
    // After an add, the list is reopened at its first record.
    reopenAt(1);
}

void TForm5::Button2Click() {
    Dataset& workers = listDataset();
    if (!hasCurrentRow()) return;
    // The record number, id and name are read up front, so reopenAt(recNo) after the edit returns
    // to the same position.
    const int recNo = workers.recNo();
    const int id = workers.value(QStringLiteral("id")).toInt();
    const QString fio = workers.value(QStringLiteral("fio")).toString();
    switch (Tag) {
    case 0:
        Form2->setWindowTitle(QStringLiteral("Изменение данных работника"));
        Form2->Tag = 2;
        Form2->reopenLookups();
        Form2->Edit1->setText(fio.trimmed());
        Form2->WorkerId = id;
        Form2->startFromStoredDepartment(workers.value(QStringLiteral("s_staffpos_hl")).toString());
        showChild(Form2);
        reopenAt(recNo);
        break;
    case 11:
        Form132->Label1->setText(fio);
        Form132->Edit1->clear();
        // Only an accepted hours dialog fills the caller's id and hours and closes the list with
        // Accepted. A cancel leaves the list open with Chosen 0.
        if (showChild(Form132) == QDialog::Accepted) {
            if (m_assistantId) *m_assistantId = id;
            if (m_assistantHours) *m_assistantHours = Form132->hours();
            Chosen = 1;
            done(QDialog::Accepted);
        } else {
            Chosen = 0;
        }
        break;
    default: // 1, 24, 33: the worker goes to the window that asked
        Chosen = 1;
        handBack(fio.trimmed(), id);
        break;
    }
}

void TForm5::Button3Click() {
    if (!Messages::ask(QStringLiteral("Удалить работника?"), QStringLiteral("Удаление"))) return;
    Dataset& workers = listDataset();
    // The position is taken before the delete, and the list is reopened at that record number.
    // With no current row, nothing is deleted but the list is still reopened.
    const int recNo = workers.recNo();
    if (hasCurrentRow()) {
        const int id = workers.value(QStringLiteral("id")).toInt();
        // A worker whose records are still kept cannot go: they would name nobody.
        const QString refusal = References::workerInUse(id);
        if (!refusal.isEmpty()) {
            Messages::error(refusal);
            return;
        }
        // The delete runs through Form2's person command, with the worker's id as its only
        // parameter.
        Command& cmd = Form2->cmd_person;
        cmd.setSql(QStringLiteral("delete from accounts_dep.person where id =:id"));
        cmd.setParams({{QStringLiteral("id"), id}});
        cmd.execute();
    }
    reopenAt(recNo);
}
