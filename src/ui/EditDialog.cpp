/*
 * Builds the shared frame of a dialog that edits one reference-list row. The constructor makes the
 * group box, its form layout and the two buttons. Subclasses then add their fields with addField,
 * and finishLayout comes last: it places the group above the button row and fixes the size from
 * the finished layout.
 */
#include "ui/EditDialog.h"

#include "ui/KeyFilters.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EditDialog::EditDialog(const QString& groupCaption, QWidget* parent, const char* cancelName,
                       const QString& cancelCaption)
    : FormBase(parent) {
    setDialogFrame();
    GroupBox1 = new QGroupBox(groupCaption, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_form = new QFormLayout(GroupBox1);
    Button1 = makeButton("Button1", QStringLiteral("Записать"));
    Button1->setDefault(true);
    m_cancel = makeButton(cancelName, cancelCaption);
    // Only the cancel button is wired here; Button1's handler belongs to each subclass.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// A text box of a dialog takes only what can be stored; boxes with a key filter of their
// own (numbers) keep it.
void keepStorable(QWidget* field) {
    // A text box that already has a validator keeps it; any other QLineEdit gets StorableText,
    // parented to the box so it goes with it.
    auto* box = qobject_cast<QLineEdit*>(field);
    if (box && !box->validator()) box->setValidator(new StorableText(box));
}

} // namespace

void EditDialog::addField(const QString& caption, QWidget* field) {
    keepStorable(field);
    auto* label = new QLabel(caption, GroupBox1);
    label->setBuddy(field);
    // The accessible name drops the "&" markers: "&Name" reads as "Name".
    field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    m_form->addRow(label, field);
}

void EditDialog::addField(const QString& caption, QWidget* field, QWidget* beside) {
    keepStorable(field);
    auto* label = new QLabel(caption, GroupBox1);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    auto* row = new QHBoxLayout;
    // The field takes the stretch, so the side button keeps its own width.
    row->addWidget(field, 1);
    row->addWidget(beside);
    m_form->addRow(label, row);
}

// No validator or accessible name is set here, unlike the captioned forms.
void EditDialog::addField(QWidget* field) {
    m_form->addRow(field);
}

void EditDialog::finishLayout(int width) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttonRow({Button1, m_cancel}));
    // The width comes from the caller and the height from the layout; setFixedSize means fields
    // added after this call would not enlarge the dialog.
    setFixedSize(width, sizeHint().height());
}
