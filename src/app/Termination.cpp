#include "app/Termination.h"

#include <QCoreApplication>

namespace {
bool g_requested = false;
}

namespace Termination {

void request() {
    g_requested = true;
    // Leaves every running event loop, message boxes included.
    QCoreApplication::exit(0);
}

bool requested() {
    return g_requested;
}

void reset() {
    g_requested = false;
}

} // namespace Termination
