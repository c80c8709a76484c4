/*
 * The login dialog. On activation it checks this build against the database's build register and
 * applies the installation's decimal delimiter; an older build is told so and termination is
 * requested at once, with a five-second timer as backstop. Вход maps the typed code to a role,
 * gives the journal that role's rights and runs it through Messages::execModal, then accepts.
 * Отмена, Esc and the close button reject, and Startup::run turns either ending into termination.
 */
#include "app/Unit23.h"

#include "app/BuildGate.h"
#include "app/Termination.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and cleared only by the destructor of that same window.
TForm23* Form23 = nullptr;

TForm23::TForm23(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Авторизация"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);

    Label1 = new QLabel(QStringLiteral("&Код доступа:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setAccessibleName(QStringLiteral("Код доступа"));
    Label1->setBuddy(Edit1);
    Edit1->setFocus();

    Button1 = makeButton("Button1", QStringLiteral("Вход"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Отмена"));
    Button2->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttonRow({Button1, Button2}));
    setFixedSize(360, sizeHint().height());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each timeout requests termination again; the timer is started only for an older build.
    Timer1->setInterval(5000);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm23::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm23::Button2Click);
    connectGuarded(Timer1, &QTimer::timeout, this, &TForm23::Timer1Timer);

    Form23 = this;
}

TForm23::~TForm23() {
    if (Form23 == this)
        Form23 = nullptr;
}

// Esc and the window's close button act as "Отмена".
void TForm23::reject() {
    guarded([this] { Button2Click(); });
}

void TForm23::FormActivate() {
    buildGate();
    setWindowTitle(QStringLiteral("Авторизация (build: ") + clientBuildStamp().text() + QLatin1Char(')'));
}

void TForm23::buildGate() {
    const BuildStamp stamp = clientBuildStamp();
    // The stamp is handed to the journal only when the journal exists.
    if (Form1)
        Form1->ClientBuildStamp = stamp;
    const BuildGateResult result = checkBuildRegister(stamp);
    // The delimiter is applied whatever the result, older clients included.
    DataModule6->setDecimalDelimiter(result.delimiter);
    if (result.olderClient) {
        // The timer ends the program even if nobody answers the message.
        Timer1->start();
        Messages::error(QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        Termination::request();
    }
}

void TForm23::Button1Click() {
    const QString code = trimAccessCode(Edit1->text());
    // These run before the role check, so even a refused code leaves the journal's stored login
    // and its N11 item set; N11 is enabled only for a full-access code.
    Form1->ShiftSelector = 1;
    Form1->StoredLogin = code;
    Form1->N11->setEnabled(isFullAccessCode(code));
    // Each of the four shift datasets gets the same "ok" parameter.
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->smenaDataset(shift).setParam(QStringLiteral("ok"), QStringLiteral("ta"));

    const LoginRole role = roleForCode(code);
    if (role == LoginRole::Refused) {
        Messages::error(QStringLiteral("Введены неверные данные."));
        return;
    }
    m_role = role;
    Form1->applyRights(journalRights(role));
    hide();
    Messages::execModal(Form1);
    // The journal has closed: closing the login window ends the program.
    done(QDialog::Accepted);
}

void TForm23::Button2Click() {
    // finished then fires, which Startup::run turns into a termination request.
    done(QDialog::Rejected);
}

void TForm23::Timer1Timer() {
    Termination::request();
}
