#include "ui/EditDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EditDialog::EditDialog(const QString& groupCaption, QWidget* parent) : FormBase(parent) {
    setDialogFrame();
    GroupBox1 = new QGroupBox(groupCaption, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_form = new QFormLayout(GroupBox1);
    Button1 = makeButton("Button1", QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Отмена"));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void EditDialog::addField(const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, GroupBox1);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    m_form->addRow(label, field);
}

void EditDialog::addField(QWidget* field) {
    m_form->addRow(field);
}

void EditDialog::finishLayout(int width) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttonRow({Button1, Button2}));
    setFixedSize(width, sizeHint().height());
}
