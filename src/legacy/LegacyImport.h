#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// The one-off transfer of the old shop database into the tables of accounts_dep.
//
// Six tables come from the old database through the ODBC data source "Tabel"; the shift
// records come from the table "smena" as the program's own connection sees it. The target is
// the ODBC data source "Tabel_PgSQL". Every target row with a positive id is replaced by the
// old rows, ids kept (the nomenclature list gets new ids); rows with id 0 or below stay.
//
// The whole transfer is one transaction on the target: it lands complete or not at all.
namespace LegacyImport {

// How a value travels from the old table to the new one. A NULL arrives as 0 or as empty text
// (dates stay NULL: the target refuses a shift record without a date).
enum class Carry { Whole, Float, Text, Date, DateTime };

struct Column {
    QString name; // the same in both tables, matched without regard to case
    Carry carry;
};

struct Step {
    QString source;      // the old table's name, also the progress caption
    QString target;      // schema-qualified
    bool fromMain;       // read on the program's own connection instead of the old database
    bool keepsIds;       // the old ids are copied: the id sequence is moved past them
    QString idSequenceOf; // the table whose id sequence hands out the target's ids
    QVector<Column> columns;
};

// The seven steps in the order of the transfer.
const QVector<Step>& steps();

// The connection strings of the two data sources as the office configured them, and what the
// ODBC layer takes from them: "Data Source" is the data source name, "User ID" the user,
// "Password" the password; the provider and its security flag have no meaning there.
extern const char* const kLegacySource;
extern const char* const kTarget;
struct OdbcSource {
    QString dataSource;
    QString user;
    QString password;
};
OdbcSource odbcSource(const QString& providerString);

// A source value carried as the step says.
QVariant carried(const QVariant& value, Carry carry);

// "H_TABEL: 120 из 4000 записей"
QString progressCaption(const QString& source, int done, int total);

// The question asked before anything is replaced, naming the tables.
QString confirmation();

// The names of the two ODBC connections (kept open after the transfer).
extern const char* const kSourceConnection;
extern const char* const kTargetConnection;

// Runs the transfer. `mainConnection` is the program's own connection (the shift records'
// source). `progress` gets the caption after every row; it may let the window repaint.
// Throws DbError with the database's or driver's text; nothing is changed then.
void run(const QString& mainConnection, const std::function<void(const QString&)>& progress);

// Refuses (DbError) when "smena" on the program's own connection is the very table the
// transfer would replace: it would delete the shift records and copy back nothing.
void checkShiftRecordsSource(const QString& mainConnection);

} // namespace LegacyImport
