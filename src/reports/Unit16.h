#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

#include <QObject>

// The workers report ("Отчет по рабочим"): per worker and nomenclature name his good pieces and
// piece-work pay by product kind and operation type, with his auxiliary and average-rate money.
class TForm16 : public QObject {
    Q_OBJECT
public:
    explicit TForm16(QObject* parent = nullptr);
    ~TForm16() override;

    // The report's rows for the period data1..data2 (the other odd/even pairs filter the
    // auxiliary work records with the same period). Rows of one worker (w_id) come together,
    // so namesakes keep their own bands.
    Dataset t_Report;
    // The title label; the reports window writes the report's title into it.
    QString QRLabel1;

    // The layout over what the query holds now.
    BandedReport report() const;
    // Shows the print preview.
    int Preview() const;
    // Writes the report to a PDF file (false when it cannot be written).
    bool writePdf(const QString& path) const;
};

extern TForm16* Form16;
