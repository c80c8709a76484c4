#pragma once

#include "db/Unit6.h"
#include "journal/Unit11.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "support/FakeMessages.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the shop master does in the open shift record dialog, for the tests that enter records.
namespace RecordDialogSteps {

// Types into a box and leaves it, as the clerk does before going on (the box's own checks run).
inline void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

// The worker and the operation through their pickers.
inline void pick(FakeMessages& user, int workerId, int operationId) {
    user.steps << [workerId](QDialog*) {
        QVERIFY(DataModule6->Workers.locate("id", workerId));
        Form5->Button2->click();
    };
    Form11->Button3->click();
    user.steps << [operationId](QDialog*) {
        QVERIFY(DataModule6->Oper.locate("id", operationId));
        Form4->Button2->click();
    };
    Form11->Button4->click();
}

} // namespace RecordDialogSteps
