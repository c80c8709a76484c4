#pragma once

#include <QString>

#include <memory>

// Puts the office's exports (price list, timesheets, summaries) into a spreadsheet, cell by
// cell, and hands the finished workbook to the spreadsheet program on the desk, for the user to
// read, print or save under a name of their own: every export of the program goes through here.
//
// Each export gets a new workbook with one sheet, "Лист1". A value that is a number becomes a
// number cell, so the column can be added up, and keeps its look ("12.50" is 12.5 shown with
// two decimals); anything else, a value with leading zeros ("007") included, stays text.
// Showing the workbook saves it to a file in the temporary folder and opens that file in the
// desktop's spreadsheet viewer. With TABEL_EXPORT_DIR set, the file is saved into that folder
// and nothing is opened (tests, batch runs).
//
// Results follow one rule: 1 when done, -1 after a failure that has already been shown to the
// user (error icon; caption "Ошибка", or for a cell "Ошибочный номер листа Microsoft Excel" and
// "Ошибка Microsoft Excel" with "Ошибка при записи: лист N, столбец N, строка N").
class SpreadsheetWriter {
public:
    // Who uses the writer: A the price list and summary report exports (values only), B the
    // hours-by-shift timesheet, C one writer per export of the other timesheets.
    enum class Variant { A, B, C };

    explicit SpreadsheetWriter(Variant variant);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // The process-wide writers of variants A and B (variant C has one as well, but its
    // exports make their own).
    static SpreadsheetWriter& shared(Variant variant);

    Variant variant() const;

    // What the workbook is about; names the saved file ("Цены" -> "Цены 2026-12-12 17-40-05.xlsx",
    // with " (2)", " (3)" … added when that name is taken). Characters a file name cannot hold
    // become "_".
    void setTitle(const QString& title);

    // Starts a new, empty workbook (a workbook started before and never shown is dropped).
    // 1: ready; -1: not (the folder for the file cannot be made or written, or no workbook could
    // be made; the messages are shown).
    int OpenWorkbook();

    // true: saves the workbook and hands it to the viewer (or leaves it in TABEL_EXPORT_DIR);
    // 1 done, -1 failed (message shown). Once saved, showing again hands the same file to the
    // viewer again. false: the workbook stays unshown; 1.
    int SetVisible(bool visible);

    // Writes the value alone (variant A): no text format, width or bold.
    int WriteCell(int sheet, int column, int row, const QString& value);
    // Writes the value; asText keeps it text with the text format "@", autoFit fits the width
    // of the whole column to its longest value, bold sets or clears the bold face. An empty
    // value leaves the cell as it was and changes nothing else.
    int WriteCell(int sheet, int column, int row, const QString& value, bool asText, bool autoFit, bool bold);

    // The file the last SetVisible(true) saved; empty when it saved none.
    QString savedFile() const;

private:
    struct Workbook;

    bool prepareFolder(const QString& folder);
    bool saveWorkbook();
    void dropWorkbook();

    Variant m_variant;
    QString m_title;
    std::unique_ptr<Workbook> m_book; // the workbook being filled; none before OpenWorkbook
    QString m_savedFile;
    bool m_savedToViewer = false;  // the saved file is shown in the viewer, not left in a folder
    bool m_savedIsCurrent = false; // the saved file is this export's (no OpenWorkbook since)
};
