#include "team/Distribution.h"

#include "db/ReservedIds.h"
#include "db/Rounding.h"

#include <cmath>

const DistributionKind& distributionKind(DistributionMode mode) {
    static const DistributionKind crew{QStringLiteral("Подсобный рабочий"), 0.7,
                                       int(ReservedIds::kCrewAssistants)};
    static const DistributionKind painting{QStringLiteral("Оператор покраски"), 1.2,
                                           int(ReservedIds::kPaintingOperators)};
    return mode == DistributionMode::CrewAssistant ? crew : painting;
}

bool offersOperation(DistributionMode mode, qint64 operationTypeId, qint64 operationId) {
    if (mode == DistributionMode::PaintingOperator) return operationTypeId == 2 || operationTypeId == 3;
    return operationId < ReservedIds::kAssistants || operationId > ReservedIds::kCrewAssistants;
}

double shareRatePerHour(double dayMoney, double factor, qint64 dayHours) {
    if (dayHours <= 0) return 0;
    // Kopecks times the share in percent is a whole number; one division gives the nearest
    // double to the exact rate, whose shortest decimal is the exact one when it ends in a half.
    const double kopecks = std::round(dayMoney * 100);
    const double percent = std::round(factor * 100);
    return Rounding::halfEven(kopecks * percent / (10000.0 * double(dayHours)), 2);
}
