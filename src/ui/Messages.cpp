/*
 * Routes message boxes and modal dialogs through a replaceable Sink: each free function forwards
 * to the current sink, which by default is one built on QMessageBox. setSink swaps the sink and
 * returns the previous one, reporting the built-in sink as nullptr, so passing the returned value
 * back to setSink restores whatever was there before.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace Messages {
namespace {

QMessageBox::Icon toBoxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

class BoxSink : public Sink {
public:
    void show(const QString& text, const QString& caption, Icon icon) override {
        // Parented to the active window, if any, so the box opens over the window the user is
        // working in.
        QMessageBox box(toBoxIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool ask(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // Yes is the default, so Enter answers yes.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }
    void standardError(const QString& text) override {
        // Falls back to "Табель" when the application has no display name.
        const QString caption = QApplication::applicationDisplayName().isEmpty()
                                    ? QStringLiteral("Табель")
                                    : QApplication::applicationDisplayName();
        show(text, caption, Icon::Error);
    }
    int execModal(QDialog* dialog) override { return dialog->exec(); }
};

BoxSink realSink;
Sink* current = &realSink;

} // namespace

Sink* setSink(Sink* sink) {
    Sink* prev = current;
    current = sink ? sink : &realSink;
    // Example: installing sink A over the built-in one returns nullptr; setSink(nullptr) then
    // returns A and brings the boxes back.
    return prev == &realSink ? nullptr : prev;
}

void show(const QString& text, const QString& caption, Icon icon) {
    current->show(text, caption, icon);
}
void error(const QString& text, const QString& caption) {
    // error is show with the error icon, so a sink needs no separate method for it.
    current->show(text, caption, Icon::Error);
}
bool ask(const QString& text, const QString& caption) {
    return current->ask(text, caption);
}
void standardError(const QString& text) {
    current->standardError(text);
}
int execModal(QDialog* dialog) {
    return current->execModal(dialog);
}

} // namespace Messages
