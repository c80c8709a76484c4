#pragma once

#include "app/BuildStamp.h"

#include <QString>

// What the build register said about this workstation's build.
struct BuildGateResult {
    bool olderClient = false; // a newer build has already run against this database
    QString delimiter;        // the decimal delimiter of the installation ("" when unset)
};

// Compares this build with the newest build recorded in accounts_dep.ver (its first row)
// and records this build there when it is the newer one; an empty register gets its row.
// Throws DbError when the register cannot be read or written.
BuildGateResult checkBuildRegister(const BuildStamp& client);
