/*
 * Lays out and paints a BandedReport. pages() walks the detail rows once, placing headings, group
 * bands and detail bands down A4 pages in millimetres. render() paints that list of placed bands
 * onto any paged device. writePdf and preview only set up a device (a 300 dpi PDF, or a
 * high-resolution printer inside a print preview) and call render, so both outputs share one
 * layout. number() formats cell values by the decimals of a mask.
 */
#include "reports/ReportEngine.h"

#include "ui/BusyWindow.h"
#include "ui/Messages.h"

#include <QAction>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>

QPageLayout BandedReport::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

QVector<QVector<PlacedBand>> BandedReport::pages() const {
    // Height inside the margins: A4 portrait is 297 − 2 × 10 = 277 mm, and a 5 mm footer leaves
    // room for bands down to 272 mm.
    const double usable = pageLayout().paintRect(QPageLayout::Millimeter).height();
    // The footer height is taken from page 1's footer and reserved on every page.
    const double footerHeight = pageFooter ? pageFooter(1).height : 0;
    const double bottom = usable - footerHeight;

    QVector<QVector<PlacedBand>> out;
    double y = 0;
    double headingEnd = 0; // where the page heading ends: a page with nothing below it is fresh
    const auto startPage = [&] {
        out.push_back({});
        y = 0;
        if (pageHeader) {
            const ReportBand heading = pageHeader();
            out.back().push_back({0, heading});
            y = heading.height;
        }
        if (continuationHeader && out.size() > 1) {
            const ReportBand heading = continuationHeader();
            out.back().push_back({y, heading});
            y += heading.height;
        }
        headingEnd = y;
    };
    const auto place = [&](const ReportBand& band) {
        // A band that does not fit goes to the next page, unless this page is still fresh (a band
        // taller than a page is cut rather than pushed on for ever).
        if (y + band.height > bottom + 1e-6 && y > headingEnd) startPage();
        out.back().push_back({y, band});
        y += band.height;
    };

    startPage();
    if (reportHeader) place(reportHeader());
    QVector<int> groupStart(groups.size(), 0);
    const auto closeGroups = [&](int from, int lastRow) {
        for (int g = int(groups.size()) - 1; g >= from; --g)
            if (groups[g].footer) place(groups[g].footer(groupStart[g], lastRow));
    };
    for (int row = 0; row < rowCount; ++row) {
        // changed is the outermost group whose key differs from the previous row. groups.size()
        // means no group changed, and row 0 opens every group.
        int changed = int(groups.size());
        if (row == 0) {
            changed = 0;
        } else {
            for (int g = 0; g < groups.size(); ++g)
                if (groups[g].key(row) != groups[g].key(row - 1)) {
                    changed = g;
                    break;
                }
            // Groups from changed inward are closed innermost first, and each footer gets its
            // first and last row. With groups worker then product and rows keyed
            // (A,x),(A,y),(B,y): row 1 closes product over rows 0..0 and reopens it at 1; row 2
            // closes product over 1..1 and worker over 0..1, then opens both at 2.
            closeGroups(changed, row - 1);
        }
        for (int g = changed; g < groups.size(); ++g) {
            groupStart[g] = row;
            if (groups[g].header) place(groups[g].header(row));
        }
        if (detail) place(detail(row));
    }
    // After the last row every open group is closed. With no rows, no group band is placed at all.
    if (rowCount > 0) closeGroups(0, rowCount - 1);
    if (reportFooter) place(reportFooter());

    // Page footers are added last, once the page count is known, at the top of the strip reserved
    // above the margin.
    if (pageFooter)
        for (int page = 0; page < out.size(); ++page)
            out[page].push_back({bottom, pageFooter(page + 1)});
    return out;
}

bool BandedReport::render(QPagedPaintDevice* device) const {
    QPainter p;
    if (!p.begin(device)) return false;
    // At 300 dpi a millimetre is 300 / 25.4 ≈ 11.8 device pixels; every position and size in mm is
    // multiplied by it.
    const double pxPerMm = device->logicalDpiX() / 25.4;
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPointSizeF(fontPoints);
    QFont bold = plain;
    bold.setBold(true);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * pxPerMm);
    p.setPen(pen);
    // The padding is 0.5 mm on the left and right only; there is none at the top or bottom.
    const double padding = 0.5 * pxPerMm;

    // pages() lays the whole report out again on each call, as pageCount does too.
    const QVector<QVector<PlacedBand>> all = pages();
    for (int page = 0; page < all.size(); ++page) {
        if (page > 0) device->newPage();
        for (const PlacedBand& placed : all[page]) {
            for (const ReportCell& cell : placed.band.cells) {
                // A cell with height 0 runs from its top to the band's foot: top 4 in a 12 mm band
                // gives 8 mm.
                const double height = cell.height > 0 ? cell.height : placed.band.height - cell.top;
                const QRectF box(cell.left * pxPerMm, (placed.top + cell.top) * pxPerMm, cell.width * pxPerMm,
                                 height * pxPerMm);
                if (cell.frame) p.drawRect(box);
                p.setFont(cell.bold ? bold : plain);
                const QRectF inner = box.adjusted(padding, 0, -padding, 0);
                // A name longer than its column ends in "…" rather than running over the next
                // column; numbers (right-aligned) are never shortened.
                const QString shown = cell.alignment & Qt::AlignRight
                                          ? cell.text
                                          : p.fontMetrics().elidedText(cell.text, Qt::ElideRight, int(inner.width()));
                p.drawText(inner, int(cell.alignment) | Qt::TextSingleLine, shown);
            }
        }
    }
    p.end();
    return true;
}

bool BandedReport::writePdf(const QString& path) const {
    QPdfWriter pdf(path);
    pdf.setPageLayout(pageLayout());
    // The 300 dpi set here is the logical resolution render uses to turn millimetres into pixels.
    pdf.setResolution(300);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Табель"));
    return render(&pdf);
}

int BandedReport::preview() const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout());
    printer.setDocName(title);
    // The hourglass while the pages are laid out and drawn, until the preview takes input.
    WaitCursor hourglass;
    QPrintPreviewDialog dialog(&printer);
    // The zero-delay timer fires once the dialog's event loop runs, releasing the wait cursor.
    // Because it is bound to the dialog, it cannot fire after the dialog is gone.
    QTimer::singleShot(0, &dialog, [&hourglass] { hourglass.release(); });
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(title);
    // The preview emits paintRequested whenever it needs its pages, and each time they are laid
    // out and painted anew through render.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* target) { render(target); });
    // The window over the whole screen, zoomed to the whole page or to the page's width.
    const QString zoom = previewFitsWidth ? QStringLiteral("fitWidthAction") : QStringLiteral("fitPageAction");
    // The zoom action is looked up by its object name. If none is found, the preview widget itself
    // is zoomed.
    if (auto* fit = dialog.findChild<QAction*>(zoom))
        fit->trigger();
    else if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        previewFitsWidth ? view->fitToWidth() : view->fitInView();
    // Sized to the screen as well, for desktops whose window manager does not maximise.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    return Messages::execModal(&dialog);
}

QString BandedReport::number(const QVariant& value, const QString& mask) {
    if (!value.isValid() || value.isNull()) return {};
    bool ok = false;
    const double v = value.toDouble(&ok);
    // A value that does not convert to a number is printed as its own text, unformatted.
    if (!ok) return value.toString();
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    // For "#0.00" the dot is at index 2 and the size is 5, so 5 − 2 − 1 = 2 decimals. A mask with
    // no dot gives 0 decimals.
    const int decimals = dot < 0 ? 0 : int(mask.size() - dot - 1);
    QString text = QString::number(v, 'f', decimals);
    // For example, −0.004 with two decimals prints as "-0.00", which parses as 0, so the sign is
    // dropped and "0.00" remains.
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) text.remove(0, 1); // no "-0"
    return text;
}
