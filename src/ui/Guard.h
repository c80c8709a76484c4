#pragma once

#include "db/DbError.h"
#include "ui/Messages.h"

#include <QObject>

#include <exception>
#include <utility>

// A failed statement as the user learns of it: the database's own text in the standard
// error box; or, when the connection to the server was lost, one plain message saying so
// (the connection is opened afresh, so the next command works).
void reportDbError(const DbError& e);

// The one place where a command that failed is reported (see reportDbError). The command
// stops at the failing statement; the window goes on.
template <class F> void guarded(F&& command) {
    try {
        std::forward<F>(command)();
    } catch (const DbError& e) {
        reportDbError(e);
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
