#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QVector>
#include <QWidget>

// While a long command of a window runs (an export, a rebuild): the hourglass, and the
// window's buttons switched off so that nothing is started twice; all back as they were
// however the command ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->isEnabled()) {
                b->setEnabled(false);
                m_switchedOff.push_back(b);
            }
        }
    }
    ~BusyWindow() {
        for (const QPointer<QAbstractButton>& b : m_switchedOff)
            if (b) b->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QVector<QPointer<QAbstractButton>> m_switchedOff;
};
