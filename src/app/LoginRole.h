#pragma once

#include <QString>

// Who is at the workstation, chosen by the access code typed at login.
enum class LoginRole { FullAccess, PlanningOffice, ShopMaster, Warehouse, Refused };

namespace AccessCodes {
inline const QString kFullAccess = QStringLiteral("53172640");
inline const QString kFullAccessShort = QStringLiteral("7351");
inline const QString kPlanningOffice = QStringLiteral("plnfin");
inline const QString kShopMaster = QStringLiteral("shopflr");
inline const QString kWarehouse = QStringLiteral("whsto");
} // namespace AccessCodes

// The code as typed, without leading and trailing blanks and control characters.
QString trimAccessCode(const QString& typed);

// Exact, case-sensitive: anything but the five codes is refused.
LoginRole roleForCode(const QString& trimmedCode);
bool isFullAccessCode(const QString& trimmedCode);

// Which commands of the journal a role may use.
struct JournalRights {
    bool add = true;        // "Добавить"
    bool change = true;     // "Изменить"
    bool remove = true;     // "Удалить"
    bool refresh = true;    // "Обновить"
    bool shifts = true;     // the four shift buttons
    bool dayOff = true;     // "Выходной"
    bool date = true;       // the journal date
    bool grid = true;       // the journal grid
    bool references = true; // menu "Справочники"
    bool timesheets = true; // menu "Табель"
    bool operator==(const JournalRights&) const = default;
};

// Which commands of the summary reports window a role may use.
struct ReportRights {
    bool detailedWorkers = true; // "Детальный отчет по рабочим"
    bool products = true;        // "Отчет по продукции"
    bool workers = true;         // "Отчет по рабочим"
    bool excel = true;           // "Excel (0 из 0)"
    bool productKind = true;     // "Вид продукции"; when off it is set to finished goods
    bool operator==(const ReportRights&) const = default;
};

JournalRights journalRights(LoginRole role);
ReportRights reportRights(LoginRole role);
