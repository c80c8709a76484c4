#pragma once

#include "app/BuildStamp.h"
#include "app/LoginRole.h"

#include "ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Login window: asks the access code, decides what this workstation's user may do, keeps
// old builds of the program off the database, then opens the shift journal.
class TForm23 : public FormBase {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);
    ~TForm23() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1; // "Вход"
    QPushButton* Button2; // "Отмена"
    QTimer* Timer1;       // ends the program 5 s after an old build was refused

    void FormActivate() override;
    void Button1Click();
    void Button2Click();
    void Timer1Timer();

    // Compares this build with the database's build register (at start-up and every 30 s).
    void buildGate();

    LoginRole role() const { return m_role; }

protected:
    void reject() override;

private:
    LoginRole m_role = LoginRole::Refused;
};

extern TForm23* Form23;
