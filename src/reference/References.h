#pragma once

#include <QString>

// Whether a reference row is still named by the plant's records. A worker, an operation type
// or a product that records still point to is not deleted: the records would name nothing,
// and every timesheet and report built on them would lose their lines. Each function gives
// the message for the user (what still refers to the row), or an empty text when nothing does.
namespace References {

QString workerInUse(int workerId);
QString operationTypeInUse(int typeId);
QString operationInUse(int operationId);

} // namespace References
