#include "app/Startup.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtRussian);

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
