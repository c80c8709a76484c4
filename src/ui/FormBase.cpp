#include "ui/FormBase.h"

#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QScreen>
#include <QShowEvent>

int FormBase::showChild(QDialog* window) {
    const int result = Messages::execModal(window);
    guarded([this] { FormActivate(); });
    return result;
}

void FormBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is not an activation of the program's own.
    if (event->spontaneous())
        return;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    guarded([this] { FormActivate(); });
}
