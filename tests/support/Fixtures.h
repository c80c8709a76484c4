#pragma once

#include <QDate>
#include <QString>

class TestDatabase;

// Small believable data for the tests: workers, a product with an operation, and shift records.
namespace Fixtures {

// A worker of the plant's list, found in the ERP people by the same id.
void addWorker(const TestDatabase& db, int id, const QString& fio);
// A person of the ERP known only by code: his ERP id differs, his code holds the worker id.
void addPersonByCode(const TestDatabase& db, int erpId, int workerId, const QString& caption);
// A product with one operation of the given type (and a norm row so it is priced).
void addProductOperation(const TestDatabase& db, int productId, const QString& brand, int operationId,
                         int typeId, const QString& typeName);

// A department of the ERP (the worker dialog's "Подразделение").
void addDepartment(const TestDatabase& db, int id, const QString& caption);
// A nomenclature group (level 2 of the classifier); `excluded` marks it not in use.
void addGroup(const TestDatabase& db, int id, const QString& caption, bool excluded = false);
// A product of a group, without operations.
void addProduct(const TestDatabase& db, int id, const QString& brand, int groupId, double massa = 1);
// An operation of a product, with `norms` norm rows.
void addOperation(const TestDatabase& db, int operationId, int productId, int typeId, int norms = 1);
// An auxiliary work record (7777) of a worker on a date.
void addAuxRecord(const TestDatabase& db, int workerId, const QDate& date, int hours = 4);

struct ShiftRecord {
    int workerId;
    int productId;
    int operationId;
    QDate date;
    int shift = 1;
    int hours = 8;
    int pieces = 10;
    int rejects = 0;
    double price = 1.5;
    QString ok = QStringLiteral("no"); // a null mark when empty and nullOk is set
    bool nullOk = false;
    int color = 0;
};
// Inserts a shift record and returns its id.
int addShiftRecord(const TestDatabase& db, const ShiftRecord& r);

// The hours-grid cell of a piece-work row (null when the cell or the row is missing).
QVariant hoursCell(const TestDatabase& db, int workerId, int shift, const QDate& date);

} // namespace Fixtures
