/*
 * Each service statement is a Command on the named connection, executed once.
 */
#include "legacy/Maintenance.h"

#include "db/Command.h"

namespace Maintenance {

void deleteGroup47AuxWork(const QString& connectionName) {
    Command(connectionName, {QStringLiteral("delete from accounts_dep.fatigue where id_nom=47")}).execute();
}

} // namespace Maintenance
