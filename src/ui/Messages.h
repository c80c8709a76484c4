#pragma once

#include <QString>

class QDialog;

// Every message box and every modal showing of a window goes through here, so that the
// program talks to the user in one way and tests can stand in for the user.
namespace Messages {

enum class Icon { Information, Warning, Error, Question };

// Who answers: the real message boxes, or a stand-in (tests install one).
class Sink {
public:
    virtual ~Sink() = default;
    virtual void show(const QString& text, const QString& caption, Icon icon) = 0;
    // Yes/No question; true for Yes.
    virtual bool ask(const QString& text, const QString& caption) = 0;
    // The box that reports an error no handler expected (a refused statement and the like).
    virtual void standardError(const QString& text) = 0;
    // Shows a window modally and returns its result code.
    virtual int execModal(QDialog* dialog) = 0;
};

// Installs a stand-in; nullptr brings back the real boxes. Returns the previous one.
Sink* setSink(Sink* sink);

void show(const QString& text, const QString& caption, Icon icon);
// A refusal or a validation failure: caption "Ошибка", error icon.
void error(const QString& text, const QString& caption = QStringLiteral("Ошибка"));
bool ask(const QString& text, const QString& caption);
void standardError(const QString& text);
int execModal(QDialog* dialog);

} // namespace Messages
