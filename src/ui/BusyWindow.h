#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QVector>
#include <QWidget>

// While a long command of a window runs (an export, a rebuild): the hourglass, and the
// window's buttons and choice lists (month, year) switched off, so that nothing is started
// twice and the data being read is not reopened; all back as they were however it ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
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
        QApplication::restoreOverrideCursor();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QVector<QPointer<QWidget>> m_switchedOff;
};
