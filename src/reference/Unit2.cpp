/*
 * Adds a worker or changes one: the name and the department text go into accounts_dep.person,
 * while the position and role boxes are shown but never written. The three LookupBoxes read ERP
 * look-up tables through datasets opened on TDataModule6's connection, and reopenLookups refreshes
 * them. Before the dialog is shown, the caller sets Tag and WorkerId and calls
 * startFromStoredDepartment or forgetStoredDepartment. That call sets m_storedDepartment, which
 * Button1Click falls back on in change mode when the department box has no choice. An event filter
 * confines wheel scrolling to the focused look-up box.
 */
#include "reference/Unit2.h"

#include "db/Statements.h"

#include "db/Unit6.h"
#include "ui/Guard.h"
#include "ui/LookupBox.h"
#include "ui/Messages.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

TForm2* Form2 = nullptr;

namespace {

// The department's caption text, not its id, is stored in s_staffpos_hl.
const QString kInsertWorker =
    QStringLiteral("INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES(:fio, :s_staffpos_hl)");
const QString kUpdateWorker = QStringLiteral(
    "UPDATE accounts_dep.person SET fio=:fio, s_staffpos_hl=:s_staffpos_hl where accounts_dep.person.id=:id");
const Statements::Registered kStatements{kUpdateWorker};

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

} // namespace

// Ordering by caption and then by id keeps rows with equal captions in a fixed order.
TForm2::TForm2(QWidget* parent)
    : EditDialog(QStringLiteral("Данные о работнике"), parent),
      department(conn(), {QStringLiteral("select * from cmn_department.department order by s_caption, id")}),
      staffpos(conn(), {QStringLiteral("select * from hrms_staffpos.staffpos order by s_caption, id")}),
      roles(conn(), {QStringLiteral("select * from adm_role.roles order by s_caption, id")}),
      cmd_person(conn()) {
    Button2 = cancelButton();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Работники"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(254);
    LCB_department = new LookupBox(department, QStringLiteral("id"), QStringLiteral("s_caption"), GroupBox1);
    LCB_department->setObjectName(QStringLiteral("LCB_department"));
    LCB_staffpos = new LookupBox(staffpos, QStringLiteral("id"), QStringLiteral("s_caption"), GroupBox1);
    LCB_staffpos->setObjectName(QStringLiteral("LCB_staffpos"));
    LCB_roles = new LookupBox(roles, QStringLiteral("id"), QStringLiteral("s_caption"), GroupBox1);
    LCB_roles->setObjectName(QStringLiteral("LCB_roles"));
    addField(QStringLiteral("&ФИО"), Edit1);
    addField(QStringLiteral("&Подразделение"), LCB_department);
    addField(QStringLiteral("&Должность"), LCB_staffpos);
    addField(QStringLiteral("&Роль"), LCB_roles);
    finishLayout(480);

    // The wheel turns the look-up box that has the keyboard focus, wherever the mouse is;
    // a box without the focus is never changed by the wheel passing over it.
    installEventFilter(this);
    // Only the children that exist at this point get the filter; widgets created later are not
    // covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    if (!Form2) Form2 = this;
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::FormActivate() {
    Edit1->setFocus();
}

void TForm2::reopenLookups() {
    LCB_staffpos->reopen();
    LCB_roles->reopen();
    LCB_department->reopen();
}

void TForm2::startFromStoredDepartment(const QString& stored) {
    m_storedDepartment = stored;
    // The box is matched by caption, because the person row stores only the department text.
    LCB_department->chooseByText(stored);
    // A department the list does not know still shows, greyed, as what will be kept.
    LCB_department->setPlaceholderText(stored.trimmed());
}

void TForm2::forgetStoredDepartment() {
    m_storedDepartment.clear();
    // Clearing both keeps a stored department from an earlier worker out of a new worker's insert.
    LCB_department->setPlaceholderText(QString());
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        for (LookupBox* box : {LCB_department, LCB_staffpos, LCB_roles}) {
            // While the drop-down list is open, the wheel is left alone so it scrolls the list.
            if (focusWidget() == box && !box->view()->isVisible()) {
                // Qt reports 120 units per wheel notch. Example: -240 (two notches down) gives
                // notches -2 and step(2); -60 gives 0 and nothing moves, yet the event is still
                // swallowed.
                const int notches = wheel->angleDelta().y() / 120;
                if (notches != 0) box->step(-notches); // wheel down acts as the Down arrow
                // While a look-up box has the focus, the wheel is consumed over any widget of the
                // dialog.
                return true;
            }
        }
        // Over a box without the focus the wheel does nothing.
        if (qobject_cast<LookupBox*>(watched)) return true;
    }
    return FormBase::eventFilter(watched, event);
}

void TForm2::Button1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Messages::error(QStringLiteral("ФИО нужно заполнить!"));
        return;
    }
    // In change mode with no choice made, m_storedDepartment replaces the box's text, so a
    // department the list lacks survives the save.
    QString departmentText = LCB_department->shownText();
    // Changing a worker whose department the box could not show keeps that department.
    if (Tag != 1 && !LCB_department->hasChoice()) departmentText = m_storedDepartment;

    cmd_person.setSql(Tag == 1 ? kInsertWorker : kUpdateWorker);
    // Tag 1 inserts a worker; any other Tag updates the row with WorkerId.
    QVariantMap params{{QStringLiteral("fio"), name}, {QStringLiteral("s_staffpos_hl"), departmentText}};
    if (Tag != 1) params.insert(QStringLiteral("id"), WorkerId);
    cmd_person.setParams(params);
    cmd_person.execute();
    done(QDialog::Accepted);
}
