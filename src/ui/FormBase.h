#pragma once

#include <QDialog>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

// A window of the program. It is centred on the screen when shown, and its activation
// handler runs every time it is shown and again whenever a window it opened modally has
// closed, so that it can bring what it shows up to date.
class FormBase : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The window's mode, set by whoever opens it (new or change, maintenance or picker).
    int Tag = 0;

    // Runs on every activation; a refused statement is reported and the window stays usable.
    virtual void FormActivate() {}

    // Shows another window of the program modally; coming back runs FormActivate.
    int showChild(QDialog* window);

protected:
    void showEvent(QShowEvent* event) override;

    // A fixed dialog frame: a title and a close button, no resizing.
    void setDialogFrame();
    // A button of this window, named for tests and people, its caption its accessible name.
    QPushButton* makeButton(const char* name, const QString& caption);
    // A row of buttons on the right (as "Записать" and "Отмена" at the foot of a dialog).
    static QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
    // A window's command bar: its commands (and choice lists) on the left, its exit on the right.
    static QHBoxLayout* commandBar(std::initializer_list<QWidget*> commands, QWidget* exit);
};
