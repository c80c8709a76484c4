/*
 * Starts the Qt application in Russian, passes the command-line arguments without the program name
 * to Startup::run, and shows any exception that escapes it as an error.
 */
#include "app/ProgramSetup.h"
#include "app/Startup.h"
#include "ui/Messages.h"

#include <QApplication>

#include <exception>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ProgramSetup::russian(app);

    QStringList args = app.arguments();
    args.removeFirst();
    try {
        return Startup::run(args);
    } catch (const std::exception& e) {
        Messages::standardError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Messages::standardError(QString());
    }
    return 0;
}
