#pragma once

#include <QPageLayout>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QPagedPaintDevice;

// One text of a printed line, placed in millimetres from the page's left margin.
struct ReportCell {
    double left = 0;  // mm from the left margin
    double width = 0; // mm
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool bold = false;
    bool frame = false; // a thin box around the cell, as the ruled forms of the office
    double top = 0;     // mm below the band's top: a band of several lines (a footer of totals)
    double height = 0;  // mm; 0 runs to the band's foot
};

// One printed line of a report (a band): its height and its texts.
struct ReportBand {
    double height = 5; // mm
    QVector<ReportCell> cells;
};

// A band where the layout put it: its top in mm below the page's top margin.
struct PlacedBand {
    double top = 0;
    ReportBand band;
};

// Lines sharing a key (a worker, a product), with a heading before them and a footer after.
struct ReportGroup {
    std::function<QVariant(int row)> key;
    std::function<ReportBand(int firstRow)> header;              // optional
    std::function<ReportBand(int firstRow, int lastRow)> footer; // optional
};

// A printed report of the office, laid out band by band down A4 pages, previewed or saved as PDF.
//
// Order of bands: report heading, page heading (on every page), the continuation heading (on
// every page but the first), group headings on a change of key, detail lines, group footers,
// report footer; the page footer sits at the foot of every page. Pages are A4, portrait or
// landscape, with 10 mm margins.
class BandedReport {
public:
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMm = 10;
    double fontPoints = 8;
    QString title; // the preview window's caption and the PDF's title
    // How the preview opens: the whole page in view (the monthly timesheet), or the page's
    // width filling the window (the summary reports, read down their many pages).
    bool previewFitsWidth = false;

    int rowCount = 0; // detail lines
    std::function<ReportBand()> reportHeader;
    std::function<ReportBand()> pageHeader;
    // The heading of every page after the first (the title and column titles again), so a page
    // read on its own says what it is.
    std::function<ReportBand()> continuationHeader;
    QVector<ReportGroup> groups; // outermost first
    std::function<ReportBand(int row)> detail;
    std::function<ReportBand()> reportFooter;
    std::function<ReportBand(int page)> pageFooter; // page numbers from 1

    // The bands of every page, top to bottom, page footer last, after laying the report out.
    QVector<QVector<PlacedBand>> pages() const;
    int pageCount() const { return int(pages().size()); }

    // Paints every page on a device whose painting area is the page inside its margins;
    // false when the device cannot be painted on (a file that cannot be written).
    bool render(QPagedPaintDevice* device) const;
    // Writes the report to a PDF file; false when the file cannot be written.
    bool writePdf(const QString& path) const;
    // Shows the print preview (maximised, zoomed as previewFitsWidth says) modally; the user
    // prints from it.
    int preview() const;

    // A number as a report mask writes it: "#0" whole, "#0.00" two decimals, "#0.000" three.
    // Empty for no value.
    static QString number(const QVariant& value, const QString& mask);

    QPageLayout pageLayout() const;
};
