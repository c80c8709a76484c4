#pragma once

#include <QStringList>

class QObject;

// The program from start to end: the journal window is created first and, while it is
// being created, connects to the database and puts up the login window.
namespace Startup {

// Connection steps: the data module, the connection string from the command line (or the
// built-in default), the connection, then the login window. On failure the user is told
// "Подключение к БД отсутсвует!!!" and the program is asked to end; returns false.
bool connectDatabase(QObject* owner, const QStringList& args);

// Creates the program's other windows once, in their fixed order, after the journal has
// connected; each lives, hidden until shown, until destroyWindows at the end of the run.
void createWindows();
void destroyWindows();

// Runs the program for the given arguments (without the program name); always returns 0.
int run(const QStringList& args);

} // namespace Startup
