#pragma once

#include <QString>

// Service statements of the database, run from the journal's hidden menu item.
namespace Maintenance {

// Deletes every auxiliary work record of nomenclature group 47. The hours grids built from
// them are left as they are. Throws DbError when the database refuses.
void deleteGroup47AuxWork(const QString& connectionName);

} // namespace Maintenance
