#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

#include <QObject>

// The detailed product report ("Детальный отчет по продукции"): pieces made, rejects, boxes
// and pay per nomenclature name, brand, operation type, product kind and colour.
class TForm21 : public QObject {
    Q_OBJECT
public:
    explicit TForm21(QObject* parent = nullptr);
    ~TForm21() override;

    // The report's rows for the period data1..data2.
    Dataset i_Report;
    // The title label; the reports window writes the report's title into it.
    QString QRLabel1;

    // The layout over what the query holds now.
    BandedReport report() const;
    // Shows the print preview.
    int Preview() const;
    // Writes the report to a PDF file (false when it cannot be written).
    bool writePdf(const QString& path) const;
};

extern TForm21* Form21;
