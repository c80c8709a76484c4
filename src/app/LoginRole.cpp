/*
 * Maps the access code typed at login to a role, and each role to the commands it may use in the
 * journal and in the reports window.
 */
#include "app/LoginRole.h"

QString trimAccessCode(const QString& typed) {
    qsizetype begin = 0;
    qsizetype end = typed.size();
    // Anything at or below U+0020 counts as blank, so spaces, tabs and line breaks are trimmed
    // while a no-break space stays; "  x\t" gives "x".
    while (begin < end && typed.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && typed.at(end - 1).unicode() <= 0x20)
        --end;
    return typed.mid(begin, end - begin);
}

bool isFullAccessCode(const QString& code) {
    return code == AccessCodes::kFullAccess || code == AccessCodes::kFullAccessShort;
}

LoginRole roleForCode(const QString& code) {
    // Exact comparisons in turn; the full-access check is reached only after the three named
    // roles.
    if (code == AccessCodes::kPlanningOffice)
        return LoginRole::PlanningOffice;
    if (code == AccessCodes::kShopMaster)
        return LoginRole::ShopMaster;
    if (code == AccessCodes::kWarehouse)
        return LoginRole::Warehouse;
    if (isFullAccessCode(code))
        return LoginRole::FullAccess;
    return LoginRole::Refused;
}

JournalRights journalRights(LoginRole role) {
    JournalRights r;
    switch (role) {
    case LoginRole::FullAccess:
        break;
    case LoginRole::PlanningOffice:
        // Brace lists set the fields in declaration order: ten for the journal here, five for the
        // reports below.
        r = {false, false, false, false, false, false, false, false, false, false};
        break;
    case LoginRole::ShopMaster:
        // A shop master keeps add, refresh, the shift buttons, day off, the date and the grid; the
        // warehouse loses add as well.
        r.change = r.remove = r.references = r.timesheets = false;
        break;
    case LoginRole::Warehouse:
        r.add = r.change = r.remove = r.references = r.timesheets = false;
        break;
    case LoginRole::Refused:
        r = {false, false, false, false, false, false, false, false, false, false};
        break;
    }
    return r;
}

ReportRights reportRights(LoginRole role) {
    ReportRights r;
    switch (role) {
    case LoginRole::FullAccess:
    case LoginRole::PlanningOffice:
        break;
    case LoginRole::ShopMaster:
        // A shop master keeps only the product kind.
        r.detailedWorkers = r.products = r.workers = r.excel = false;
        break;
    case LoginRole::Warehouse:
    case LoginRole::Refused:
        r = {false, false, false, false, false};
        break;
    }
    return r;
}
