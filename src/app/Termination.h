#pragma once

// Ending the program from anywhere: the message loop stops at the next chance.
namespace Termination {
void request();
bool requested();
// Only for tests that run several start-ups in one process.
void reset();
} // namespace Termination
