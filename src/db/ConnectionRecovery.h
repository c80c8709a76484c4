#pragma once

#include <functional>

// What a failed statement says about the connection to the server: still alive (the statement
// itself was refused), lost and opened afresh, or lost with the server still out of reach.
// The data module registers how to find out; the error path asks after every failure, so a
// server restarted during a session costs the user one message and not a restart.
namespace ConnectionRecovery {

enum class State { Alive, Renewed, Down };

using Check = std::function<State()>;

// The data module's check (empty: no connection to look after).
void setCheck(Check check);
// Asks the registered check; Alive when there is none.
State afterFailure();

} // namespace ConnectionRecovery
