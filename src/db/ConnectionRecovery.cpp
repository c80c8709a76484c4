/*
 * Keeps one check in a function-local static; setting it replaces any earlier one.
 */
#include "db/ConnectionRecovery.h"

namespace ConnectionRecovery {
namespace {

Check& registered() {
    static Check check;
    return check;
}

} // namespace

void setCheck(Check check) {
    registered() = std::move(check);
}

State afterFailure() {
    return registered() ? registered()() : State::Alive;
}

} // namespace ConnectionRecovery
