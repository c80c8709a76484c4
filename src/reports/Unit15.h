#pragma once

#include "db/Dataset.h"
#include "reports/ReportEngine.h"

#include <QObject>

// The printed monthly hours timesheet: a line per worker, his hours of every kind day by day.
class TForm15 : public QObject {
    Q_OBJECT
public:
    explicit TForm15(QObject* parent = nullptr);
    ~TForm15() override;

    // The month's lines: one per worker (by his id, so namesakes keep their own lines), his name
    // and the day sums sd1 … sd31 of all his hours-grid rows. Parameters mnth and yea.
    Dataset H_Tabel;
    // The heading label; the caller writes the month into it ("Март 2024 г.").
    QString QRLabel1 = QStringLiteral("Данные за:");

    // The layout over what H_Tabel holds now.
    BandedReport report() const;
    // Shows the print preview.
    int Preview() const;
    // Writes the report to a PDF file (false when it cannot be written).
    bool writePdf(const QString& path) const;

    // The line's total: the 31 days, an empty day counting 0.
    static int lineTotal(const Dataset& ds, int row);
};

extern TForm15* Form15;
