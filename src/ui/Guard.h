#pragma once

#include "db/DbError.h"
#include "ui/Messages.h"

#include <QObject>

#include <exception>
#include <utility>

// The one place where a command that failed is reported: the database's own text in the
// standard error box. The command stops at the failing statement; the window goes on.
template <class F> void guarded(F&& command) {
    try {
        std::forward<F>(command)();
    } catch (const DbError& e) {
        Messages::standardError(e.text());
    } catch (const std::exception& e) {
        Messages::standardError(QString::fromLocal8Bit(e.what()));
    }
}

// Connects a signal to a handler of a window through the guard.
template <class Sender, class Signal, class Window>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Window* window,
                                       void (Window::*handler)()) {
    return QObject::connect(sender, signal, window,
                            [window, handler](auto&&...) { guarded([&] { (window->*handler)(); }); });
}
