#pragma once

#include <QString>
#include <QtGlobal>

// Workers paid by a share of the crew's day: a crew assistant ("Подсобный рабочий") gets 0.7
// of the crew's earnings per hour for each hour he helped, a painting operator ("Оператор
// покраски") 1.2 of the painters' earnings per hour. What each kind is offered and how his
// day is written as one shift record.
enum class DistributionMode { CrewAssistant, PaintingOperator };

struct DistributionKind {
    QString caption; // of the distribution window
    double factor;   // share of the crew's earnings per hour
    int recordCode;  // product, operation and colour of the shift record written for the day
};

const DistributionKind& distributionKind(DistributionMode mode);

// Whether a day's operation (its operation type and operation) is offered to this kind of
// worker. Painting operators share in painting only (types 2 and 3). Crew assistants share in
// every operation of the day except the records of other share-paid workers (assistants,
// painting operators, crew assistants): a share is never paid out of a share.
bool offersOperation(DistributionMode mode, qint64 operationTypeId, qint64 operationId);

// A worker's pay per hour from a day's operation: the crew's earnings on it times the share,
// divided by the crew's hours, in roubles rounded to the kopeck, half a kopeck to the even one.
// The earnings are whole kopecks, so the exact half shows as a half and is rounded as one.
double shareRatePerHour(double dayMoney, double factor, qint64 dayHours);
