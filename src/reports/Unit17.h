#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

#include <QObject>

// The product report ("Отчет по продукции"): good pieces and boxes per nomenclature name,
// colour, product kind and operation type.
class TForm17 : public QObject {
    Q_OBJECT
public:
    explicit TForm17(QObject* parent = nullptr);
    ~TForm17() override;

    // The report's rows for the period data1..data2.
    Dataset t_Report;
    // The title label; the reports window writes the report's title into it.
    QString QRLabel1;

    // The colour after the operation: " (грунт)" for primer, " (RAL: n)", or a blank.
    static QString colourText(int color);

    // The layout over what the query holds now.
    BandedReport report() const;
    // Shows the print preview.
    int Preview() const;
    // Writes the report to a PDF file (false when it cannot be written).
    bool writePdf(const QString& path) const;
};

extern TForm17* Form17;
