// tabel-batch: the office's month-end without the desktop (see --help).
#include "app/ProgramSetup.h"
#include "batch/BatchRequest.h"
#include "batch/BatchRunner.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>


int main(int argc, char* argv[]) {
    // The windows do the work without being seen: no display is needed.
    ProgramSetup::screenless("TABEL_BATCH_DEBUG");
    QApplication app(argc, argv);
    ProgramSetup::russian(app);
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
