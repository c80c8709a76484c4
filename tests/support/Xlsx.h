#pragma once

#include <QHash>
#include <QString>

// Reads an exported workbook back for a test, as the office would see it in the spreadsheet
// program: each cell's value, whether it is a number, its bold face and number format, and the
// column widths.

struct XlsxCell {
    QString value; // text as stored; numbers in the file's own notation ("12.5")
    bool isNumber = false;
    bool bold = false;
    QString numFmt; // format code ("0.00", "@"); empty for General
};

struct XlsxSheet {
    QString name;                    // the sheet's tab caption
    QHash<QString, XlsxCell> cells;  // by reference "A1"; also blank cells that carry a format
    QHash<int, double> columnWidths; // column 1.. -> width, for columns given one
};

// The first sheet of the workbook at path. A file that cannot be read fails the running test
// (the reason is logged) and gives an empty sheet.
XlsxSheet readXlsx(const QString& path);
