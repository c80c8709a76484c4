/*
 * Sets up the toolkit for screenless runs and for Russian texts; screenless must come before the
 * application object and russian after it.
 */
#include "app/ProgramSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace ProgramSetup {
namespace {

// Only the pointer is kept, so the variable's name must stay valid for the whole run.
const char* g_debugVariable = nullptr;

void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Critical and fatal messages always print; other kinds print only while the named variable is
    // set, and never if no name was given.
    if (type == QtCriticalMsg || type == QtFatalMsg || (g_debugVariable && qEnvironmentVariableIsSet(g_debugVariable)))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

void screenless(const char* debugVariable) {
    g_debugVariable = debugVariable;
    qInstallMessageHandler(quietToolkit);
    // A platform chosen explicitly in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void russian(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* qtRussian = new QTranslator(&app);
    // The translator belongs to the application and is installed only if Qt's translation file
    // loads.
    if (qtRussian->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtRussian);
}

} // namespace ProgramSetup
