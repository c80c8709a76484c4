#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

#include <QObject>

// The detailed workers report ("Детальный отчет по рабочим"): per worker his hours, pieces,
// rejects and pay by brand, operation type and product kind, and his auxiliary and
// average-rate hours and money by day and by night.
class TForm20 : public QObject {
    Q_OBJECT
public:
    explicit TForm20(QObject* parent = nullptr);
    ~TForm20() override;

    // The report's rows: shift records of the period data9..data10; every other odd/even pair
    // filters the auxiliary work records with the same period. Rows of one worker (w_id) come
    // together, so namesakes keep their own bands.
    Dataset w_Report;
    // The title label; the reports window writes the report's title into it.
    QString QRLabel1;

    // A worker's totals over his rows first..last of the query.
    struct WorkerTotals {
        double brk = 0, kolvo = 0, summa = 0, hours = 0;
        double aux7 = 0, aux7n = 0, aux8 = 0, aux8n = 0;     // auxiliary / average-rate money, day and night
        double aux7h = 0, aux7hn = 0, aux8h = 0, aux8hn = 0; // their hours
    };
    static WorkerTotals workerTotals(const Dataset& ds, int first, int last);
    // "Цена ср. сд. за 1 ч.:": pay per hour, empty for a worker without hours.
    static QString pricePerHour(double summa, double hours);

    // The layout over what the query holds now.
    BandedReport report() const;
    // Shows the print preview.
    int Preview() const;
    // Writes the report to a PDF file (false when it cannot be written).
    bool writePdf(const QString& path) const;
};

extern TForm20* Form20;
