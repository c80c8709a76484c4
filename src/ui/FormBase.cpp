/*
 * Holds what the program's windows share: centring and running FormActivate when shown, running it
 * again after a modal child closes, and building named buttons and button rows. Both calls to
 * FormActivate here go through guarded, so a failing refresh is reported and the window stays
 * open.
 */
#include "ui/FormBase.h"

#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

int FormBase::showChild(QDialog* window) {
    // FormActivate runs whatever the child's result is, so the opener refreshes even after a
    // cancel.
    const int result = Messages::execModal(window);
    guarded([this] { FormActivate(); });
    return result;
}

void FormBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is not an activation of the program's own.
    if (event->spontaneous()) return;
    // Centres on the screen the window is on, and only when the program itself shows it.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    guarded([this] { FormActivate(); });
}

void FormBase::setDialogFrame() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

QPushButton* FormBase::makeButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    return b;
}

QHBoxLayout* FormBase::commandBar(std::initializer_list<QWidget*> commands, QWidget* exit) {
    auto* bar = new QHBoxLayout;
    for (QWidget* w : commands)
        bar->addWidget(w);
    // The stretch pushes the exit to the right edge, after all commands.
    bar->addStretch();
    bar->addWidget(exit);
    return bar;
}

QHBoxLayout* FormBase::buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}
