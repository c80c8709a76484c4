#pragma once

#include "app/Startup.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "journal/Unit1.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

// The program started against a test database as the workstation would start it: the
// journal window is created, connects, and puts up the login window.
struct ProgramUnderTest {
    explicit ProgramUnderTest(const TestDatabase& db) {
        Termination::reset();
        journal = std::make_unique<TForm1>(db.programArgs());
        if (!Termination::requested())
            Startup::createWindows();
    }
    ~ProgramUnderTest() {
        Startup::destroyWindows();
        delete Form23;
        journal.reset();
    }
    // Types a code and presses "Вход".
    void login(const QString& code) {
        Form23->Edit1->setText(code);
        Form23->Button1->click();
    }
    std::unique_ptr<TForm1> journal;
};
