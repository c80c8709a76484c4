#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QVector>
#include <QWidget>

// The hourglass for as long as the object lives (a query opening, a report being laid out).
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    // Back to the arrow before the end of the scope; later calls do nothing.
    void release() {
        if (m_on) QApplication::restoreOverrideCursor();
        m_on = false;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_on = true;
};

// While a long command of a window runs (an export, a rebuild): the hourglass, and the
// window's buttons and choice lists (month, year) switched off, so that nothing is started
// twice and the data being read is not reopened; all back as they were however it ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) && w->isEnabled()) {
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
    WaitCursor m_hourglass;
    QVector<QPointer<QWidget>> m_switchedOff;
};
