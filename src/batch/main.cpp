// tabel-batch: the office's month-end without the desktop (see --help).
#include "batch/BatchRequest.h"
#include "batch/BatchRunner.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

// The terminal gets what the run says; the toolkit's own notes of the screenless platform
// ("does not support propagateSizeHints" and the like) are left out unless asked for.
void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("TABEL_BATCH_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietToolkit);
    // The windows do the work without being seen: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTextStream log(stderr);
    QStringList args = app.arguments();
    args.removeFirst();

    BatchRequest request;
    QString error;
    if (!BatchArgs::parse(args, qEnvironmentVariable("TABEL_CODE"), request, error)) {
        log << error << Qt::endl << QStringLiteral("Справка: tabel-batch --help") << Qt::endl;
        return BatchRunner::BadArguments;
    }
    if (request.help) {
        QTextStream(stdout) << BatchArgs::help();
        return BatchRunner::Done;
    }
    return BatchRunner::run(request, log);
}
