#pragma once

#include "batch/BatchRequest.h"

#include <QTextStream>

// Runs a request of tabel-batch against the plant's database through the program's own
// windows and rules: the same connection and build check as the program, the windows created
// as at start-up, each export and report made by its window's own command (a step acts in
// the window while it is open, as the office would), the rebuilds, the average rate and the
// check through the code the windows use.
namespace BatchRunner {

enum ExitCode { Done = 0, DifferencesFound = 1, BadArguments = 2, DatabaseFailed = 3 };

// Everything the run says goes to `log` (the terminal's error stream): progress, the
// database's text on failure, the check's differences and month-end's summary lines.
int run(const BatchRequest& request, QTextStream& log);

} // namespace BatchRunner
