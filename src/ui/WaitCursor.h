#pragma once

#include <QApplication>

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
