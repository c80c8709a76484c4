// The assistant panel of the shift record dialog: the workers who helped on a saved record,
// each paid 70 % of what the record's worker earned per hour, kept in a scratch list until
// "Сохранить" writes them as shift records of their own (operation 7779).
#include "journal/Unit11.h"

#include "db/ReservedIds.h"
#include "db/Rounding.h"
#include "db/Transaction.h"
#include "db/Unit6.h"
#include "journal/HoursGridUpkeep.h"
#include "journal/Unit1.h"
#include "reference/Unit5.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

const QString kNoHours = QStringLiteral("Время должно быть больше 0");

} // namespace

void TForm11::openAssistants() {
    person.close();
    person.setParam(QStringLiteral("s_id"), CurrentRecordId);
    person.open();
}

// The panel is switched on only for a record with hours: the pay per hour divides by them.
void TForm11::CheckBox1Click() {
    if (CheckBox1->isChecked() && m_saved.hours <= 0) {
        CheckBox1->setChecked(false);
        Messages::error(kNoHours);
    }
    setPanelEnabled(CheckBox1->isChecked());
}

void TForm11::Button5Click() {
    AssistantId = 0;
    AssistantHours = 0;
    Form5->pickAssistant(this, &AssistantId, &AssistantHours);
    if (Form5->Chosen != 1 || AssistantId == 0) return;
    // The pay per hour comes from the record as it was written, whatever the boxes show.
    const double hours = m_saved.hours;
    if (hours <= 0) {
        Messages::error(kNoHours);
        return;
    }
    AssistantRate = Rounding::halfEven(m_saved.price * 0.7 * (m_saved.quantity - m_saved.rejects) / hours, 2);
    Command ins(conn(),
                {QStringLiteral("insert into accounts_dep.person_temp(id_smena, id_person, f_count, f_time, "
                                "type) values(:id_smena,:id_person, :f_count, :f_time,1)")});
    ins.setParams({{QStringLiteral("id_smena"), CurrentRecordId},
                   {QStringLiteral("id_person"), AssistantId},
                   {QStringLiteral("f_count"), Rounding::halfEvenText(AssistantRate, 2)},
                   {QStringLiteral("f_time"), AssistantHours}});
    person.close();
    ins.execute();
    person.open();
}

void TForm11::Button7Click() {
    if (person.isEmpty()) return;
    if (!Messages::ask(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"))) return;
    Command del(conn(), {QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=:id")});
    del.setParams({{QStringLiteral("id"), person.value(QStringLiteral("pt_id"))}});
    del.execute();
    person.close();
    person.open();
}

void TForm11::Button6Click() {
    saveAssistants(false);
}

void TForm11::saveAssistants(bool stayOpen) {
    if (person.isOpen() && !person.isEmpty()) {
        // Every assistant becomes a record with his hours in the grid, and the list is
        // emptied, in one step: all of them or none.
        Transaction tx(conn());
        for (int row = 0; row < person.recordCount(); ++row) {
            ShiftRecordValues r;
            r.workerId = person.valueAt(row, QStringLiteral("id")).toInt();
            r.productId = m_saved.productId;
            r.operationId = int(ReservedIds::kAssistants);
            r.price = person.valueAt(row, QStringLiteral("f_count")).toDouble(); // his money
            r.quantity = 1;
            r.rejects = 0;
            r.date = m_saved.date;
            r.shift = m_saved.shift;
            r.colour = m_saved.colour;
            r.hours = person.valueAt(row, QStringLiteral("f_time")).toDouble();
            ShiftRecords::insert(r);
            HoursGridUpkeep::afterSave(PieceWorkKey(r.workerId, r.shift), r.date);
        }
        Command del(conn(), {QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id_smena=:id")});
        del.setParams({{QStringLiteral("id"), CurrentRecordId}});
        del.execute();
        tx.commit();

        person.close();
        CheckBox1->setChecked(false);
        CheckBox1->setEnabled(false);
        DBGrid1->setEnabled(false);
        setPanelEnabled(false);
        Dataset& journal = Form1->selectCurrentSmena();
        if (journal.isOpen()) {
            const int recNo = journal.recNo();
            journal.open();
            if (!journal.isEmpty() && recNo > 0) journal.setRecNo(recNo);
        }
    }
    if (!stayOpen) done(QDialog::Accepted);
}
