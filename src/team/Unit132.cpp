/*
 * Asks how many hours a worker spent and closes as accepted only for a positive whole number. The
 * caller fills Label1, clears Edit1, shows the dialog and reads hours() when it returns OK. A
 * non-positive entry shows an error and closes the dialog as rejected instead of leaving it open.
 */
#include "team/Unit132.h"

#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm132* Form132 = nullptr;

TForm132::TForm132(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("Form132"));
    setWindowTitle(QStringLiteral("Ввод данных (132)"));
    setDialogFrame();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Отработано (ч.)"));
    // A day's hours: four digits are plenty and keep the number whole.
    Edit1->setMaxLength(4);
    Edit1->setValidator(new DigitsOnly(Edit1));
    auto* hoursLabel = new QLabel(QStringLiteral("&Отработано (ч.)"), this);
    hoursLabel->setBuddy(Edit1);

    Button1 = makeButton("Button1", QStringLiteral("Запись"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(hoursLabel, Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addLayout(buttonRow({Button1, Button2}));
    // The width is fixed and the height is taken from the size hint, so this call must come after
    // the layout is filled.
    setFixedSize(320, sizeHint().height());

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm132::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form132) Form132 = this;
}

TForm132::~TForm132() {
    if (Form132 == this) Form132 = nullptr;
}

void TForm132::FormActivate() {
    // Focus goes to the hours box, ready for typing.
    Edit1->setFocus();
}

int TForm132::hours() const {
    return Edit1->text().toInt();
}

void TForm132::Button1Click() {
    // The length limit admits "0000", which passes the digits check but converts to 0, so it is
    // refused like an empty box.
    if (Edit1->text().isEmpty() || hours() <= 0) {
        Messages::error(QStringLiteral("Значение должно быть больше 0!"));
        done(QDialog::Rejected);
        return;
    }
    done(QDialog::Accepted);
}
