#pragma once

#include "ui/FormBase.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QVariant>

class DataGrid;
class DatasetModel;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTabWidget;

// Hours by shift: each worker's piece-work hours day by day for a month, one page per shift.
class TForm19 : public FormBase {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

    QComboBox* ComboBox1; // month "Январь" … "Декабрь"
    QComboBox* ComboBox2; // year; each entry carries its year as data
    QTabWidget* PageControl1;
    DataGrid* DBGrid1;    // "Смена №1"
    DataGrid* DBGrid2;    // "Смена №2"
    DataGrid* DBGrid3;    // "Смена №3"
    QPushButton* Button1; // "Перестроить"
    QProgressBar* ProgressBar1;
    QPushButton* Button2; // "Excel"
    QPushButton* Button3; // "Обновить"
    QPushButton* Button4; // "Печать"
    QPushButton* Button5; // "Выход"

    // The journal's "Табель по сменам": the month and year of the journal date, the year list
    // brought up to date, the month read, the window shown; its queries closed afterwards.
    int openFromMenu(FormBase* caller, const QDate& journalDate);
    // Where "Печать" sends the month: the print preview (empty) or a PDF file of that name
    // (runs without a screen). False after a month whose file could not be written.
    void setPrintFile(const QString& pdfPath) { m_printFile = pdfPath; }
    bool lastPrintWritten() const { return m_printWritten; }

    // The month and year chosen (year 0 while the year list is empty).
    int month() const;
    int year() const;

    void FormActivate() override;
    void selectMonth();  // month or year changed: the three pages re-read and coloured
    void Button3Click(); // "Обновить"
    void Button1Click(); // "Перестроить"
    void Button4Click(); // "Печать"
    void Button2Click(); // "Excel"

    // How a day cell looks: its face, its text colour and its background (invalid colours mean
    // the grid's own).
    struct CellLook {
        bool bold = false;
        QColor text;
        QColor background;
        bool operator==(const CellLook&) const = default;
    };
    // The look of day `day`'s cell holding `value` in month/year, not selected.
    static CellLook dayCellLook(const QVariant& value, int day, int month, int year);
    // The colour of a day column's title (invalid: the header's own).
    static QColor dayTitleLook(int day, int month, int year);
    // What a month-end column looks like: the window's face, its text as invisible as that.
    static QColor pastMonthEndColour();
    static QColor overtimeBackground() { return QColor(192, 220, 192); }

private:
    QString m_printFile;
    bool m_printWritten = true;
    // The year list from the years with hours to next year, the asked year always in it.
    void fillYears(int asked, const QList<int>& withData);
    void chooseYear(int year);
    void reopenPages();

    DatasetModel* DataSource1;
    DatasetModel* DataSource2;
    DatasetModel* DataSource3;
};

extern TForm19* Form19;
