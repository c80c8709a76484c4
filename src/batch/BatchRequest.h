#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What a run of tabel-batch was asked to do, read from its command line and checked before
// the database is touched.
struct BatchRequest {
    QString command;    // rebuild, average-rate, export, report, print-timesheet, check, month-end
    QString kind;       // export or report kind
    int month = 0;
    int year = 0;
    QDate from, to;     // the period of the production export and the reports ("по": the day after)
    QString productKind = QStringLiteral("all"); // all, finished, blanks
    bool shifts = true; // rebuild: the piece-work grid
    bool aux = true;    // rebuild: the auxiliary grid
    QString out;        // the file (or, for month-end, the folder) to write
    QString code;       // the access code
    QStringList connection; // database and host[:port], as the program takes them
    bool help = false;
};

namespace BatchArgs {

// The exports by kind name, and the reports.
const QStringList& exportKinds();
const QStringList& reportKinds();

// Reads the arguments (without the program name); `code` is the access code from the
// environment, taken when no --code is given. On a fault returns false with the message in
// `error` (Russian, for the terminal).
bool parse(const QStringList& args, const QString& codeFromEnvironment, BatchRequest& request, QString& error);

// Whether a command changes the database (the planning office may run only the others).
bool writes(const QString& command);

// The help text, in Russian and in English.
QString help();

// A date as the office writes it (31.12.2024) or as ISO (2024-12-31); invalid otherwise.
QDate parseDate(const QString& text);

} // namespace BatchArgs
