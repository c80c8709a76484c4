#pragma once

class QApplication;

// What every program of the office (the desktop program, tabel-batch, the screenshot tool)
// sets up around its application object.
namespace ProgramSetup {

// Before the application object: without a platform named, the windows work on a screenless
// one, and the toolkit's own notes about it ("does not support propagateSizeHints" and the
// like) stay off the terminal unless the environment variable `debugVariable` is set.
void screenless(const char* debugVariable);

// After it: Russian dates and numbers, and Qt's own texts (buttons of message boxes, the print
// preview) in Russian.
void russian(QApplication& app);

} // namespace ProgramSetup
