#pragma once

#include <QDialog>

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
};
