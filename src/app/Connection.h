#pragma once

#include "db/ConnectionParams.h"

#include <QString>
#include <QStringList>

// The connection string of the plant's database, as the workstations have always written it.
namespace Connection {

// The string used when the command line names no server: database "vesk_erp" on the
// plant's database server.
extern const QString kDefaultConnectionString;

// The string for a database on a server; `server` may carry its own port as "host:port"
// (a plain host keeps port 5432).
QString assemble(const QString& database, const QString& server);

// Command-line rule: argument 1 is the database, argument 2 the server; both take effect
// only when argument 2 is given, otherwise the built-in default is used.
// `args` are the program's arguments without the program name.
QString forCommandLine(const QStringList& args);

// Reads the keyword=value pairs that the client library needs (server, port, database,
// user, password, SSL mode) out of a connection string.
ConnectionParams parse(const QString& connectionString);

} // namespace Connection
