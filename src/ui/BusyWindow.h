#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "ui/WaitCursor.h"

// While a long command of a window runs (an export, a rebuild, the transfer from the old
// database): the hourglass, and everything of the window that takes input switched off, so
// that nothing is started twice and the data being read is not reopened or changed; all back
// as it was however it ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (takesInput(w) && w->isEnabled()) {
                w->setEnabled(false);
                m_switchedOff.push_back(w);
            }
        }
    }
    ~BusyWindow() {
        for (const QPointer<QWidget>& b : m_switchedOff)
            if (b) b->setEnabled(true);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    // Buttons, choice lists, the menu bar, grids (a double-click accepts a record), typing
    // and date boxes; labels and progress bars stay as they are.
    static bool takesInput(const QWidget* w) {
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QMenuBar*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
               qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
    }

    WaitCursor m_hourglass;
    QVector<QPointer<QWidget>> m_switchedOff;
};
