#include "reference/Unit5.h"

#include "db/Transaction.h"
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

    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));
    setListButtons(Button1, Button2, Button3, Button1);
    setFilterRule(QStringLiteral("fio"), FilterMatch::Prefix, FilterKeys::AllKeys);
    Edit1->setFixedWidth(160);
    layOut({Button1, Button2, Button3, Edit1}, {Button4});
    setFixedSize(600, 520);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm5::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form5)
        Form5 = this;
}

TForm5::~TForm5() {
    if (Form5 == this)
        Form5 = nullptr;
}

int TForm5::openFromMenu(FormBase* caller) {
    ListLaunch how;
    how.tag = 0;
    how.chooseCaption = QStringLiteral("Изменить");
    how.chooseDefault = false;
    how.addVisible = true;
    how.deleteVisible = true;
    return launch(caller, how);
}

int TForm5::pickWorker(FormBase* caller, int tag, PickTarget target) {
    m_target = target;
    ListLaunch how;
    how.tag = tag;
    how.chooseCaption = QStringLiteral("Выбрать");
    how.chooseDefault = true;
    how.chooseVisible = true;
    if (tag != 11)
        how.addVisible = false;
    how.deleteVisible = false;
    how.showAndClearFilter = true;
    return launch(caller, how);
}

int TForm5::pickForShiftRecord(FormBase* caller, PickTarget target) {
    return pickWorker(caller, 1, target);
}

int TForm5::pickAssistant(FormBase* caller, int* workerId, double* hours) {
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
    Chosen = 0;
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm5::Button1Click() {
    Form2->Edit1->clear();
    Form2->setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    Form2->Tag = 1;
    Form2->forgetStoredDepartment();
    Form2->reopenLookups();
    showChild(Form2);
    reopenAt(1);
}

void TForm5::Button2Click() {
    Dataset& workers = listDataset();
    if (!hasCurrentRow())
        return;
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
        if (showChild(Form132) == QDialog::Accepted) {
            if (m_assistantId)
                *m_assistantId = id;
            if (m_assistantHours)
                *m_assistantHours = Form132->hours();
            Chosen = 1;
            done(QDialog::Accepted);
        } else {
            Chosen = 0;
        }
        break;
    default: // 1, 24, 33: the worker goes to the window that asked
        if (m_target.nameBox)
            m_target.nameBox->setText(fio.trimmed());
        if (m_target.id)
            *m_target.id = id;
        Chosen = 1;
        done(QDialog::Accepted);
        break;
    }
}

void TForm5::Button3Click() {
    if (!Messages::ask(QStringLiteral("Удалить работника?"), QStringLiteral("Удаление")))
        return;
    Dataset& workers = listDataset();
    const int recNo = workers.recNo();
    if (hasCurrentRow()) {
        const int id = workers.value(QStringLiteral("id")).toInt();
        // A worker whose records are still kept cannot go: they would name nobody.
        const QString refusal = References::workerInUse(id);
        if (!refusal.isEmpty()) {
            Messages::error(refusal);
            return;
        }
        Command& cmd = Form2->cmd_person;
        cmd.setSql(QStringLiteral("delete from accounts_dep.person where id =:id"));
        cmd.setParams({{QStringLiteral("id"), id}});
        cmd.execute();
    }
    reopenAt(recNo);
}
