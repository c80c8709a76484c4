#pragma once

#include "ui/Messages.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <functional>

// Stands in for the user at message boxes and modal windows: records what the program
// said and answers questions from a script.
class FakeMessages : public Messages::Sink {
public:
    struct Shown {
        QString kind; // "show", "ask", "standardError", "modal"
        QString text;
        QString caption;
        Messages::Icon icon = Messages::Icon::Information;
    };

    FakeMessages() { m_previous = Messages::setSink(this); }
    ~FakeMessages() override { Messages::setSink(m_previous); }

    void show(const QString& text, const QString& caption, Messages::Icon icon) override {
        shown.push_back({QStringLiteral("show"), text, caption, icon});
    }
    bool ask(const QString& text, const QString& caption) override {
        shown.push_back({QStringLiteral("ask"), text, caption, Messages::Icon::Question});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void standardError(const QString& text) override {
        shown.push_back({QStringLiteral("standardError"), text, QString(), Messages::Icon::Error});
    }
    // A queued step runs while its window is really up (shown, so it activates); whatever the
    // step leaves open is then closed as with Esc, and the window's result is returned.
    int execModal(QDialog* dialog) override {
        modals.push_back(dialog);
        if (!steps.isEmpty()) {
            const auto step = steps.takeFirst();
            dialog->setResult(0);
            dialog->show();
            step(dialog);
            if (dialog->isVisible()) dialog->reject();
            return dialog->result();
        }
        return onModal ? onModal(dialog) : 0;
    }

    // Texts of everything shown, in order.
    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown)
            out << s.text;
        return out;
    }
    void clear() {
        shown.clear();
        modals.clear();
    }

    QVector<Shown> shown;
    QVector<QDialog*> modals;
    QList<bool> answers;                  // Yes/No answers, taken in order; No when none left
    std::function<int(QDialog*)> onModal; // what happens while a window is shown modally
    // What the user does in each window shown modally, taken in the order the windows appear
    // (a window opened from a step takes the next one).
    QList<std::function<void(QDialog*)>> steps;

private:
    Messages::Sink* m_previous = nullptr;
};
