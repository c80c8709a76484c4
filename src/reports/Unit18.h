#pragma once

#include "app/LoginRole.h"
#include "db/Dataset.h"
#include "ui/FormBase.h"

#include <QDate>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Отчеты (8)": the period summaries of piece work. The user picks a period and a product kind
// and prints one of the four summary reports, or exports the production summary to a
// spreadsheet.
class TForm18 : public FormBase {
    Q_OBJECT
public:
    // The product kinds of "Вид продукции", in the order of its items.
    enum ProductKind { AllKinds = 0, FinishedGoods = 1, Blanks = 2 };

    explicit TForm18(QWidget* parent = nullptr);
    ~TForm18() override;

    QGroupBox* RadioGroup1; // "Вид продукции"
    QRadioButton* kindAll;
    QRadioButton* kindFinished;
    QRadioButton* kindBlanks;
    QGroupBox* GroupBox1; // "Период отбора"
    QDateEdit* DTPicker1; // "с": the period's first day
    QDateEdit* DTPicker2; // "по": the first day after the period
    QPushButton* Button4; // "Отчет по рабочим"
    QPushButton* Button2; // "Отчет по продукции"
    QPushButton* Button1; // "Детальный отчет по рабочим"
    QPushButton* Button3; // "Детальный отчет по продукции"
    QPushButton* Button6; // "Excel (n из N)"
    QPushButton* Button5; // "Выход"

    // The production summary of the export.
    Dataset XLS_Rep;

    // The previous calendar month of `today`: its first day and the first day of today's month.
    static QPair<QDate, QDate> previousMonth(const QDate& today);

    // The journal's "Сводные отчеты": presets the previous month of `today` and shows the
    // window modally.
    int openFromMenu(FormBase* caller, const QDate& today = QDate::currentDate());

    // Switches off what the login role may not use; without the product kind the reports
    // cover finished goods only.
    void applyRights(const ReportRights& rights);

    ProductKind productKind() const;
    void setProductKind(ProductKind kind);

    // Binds the period to every "dataN" parameter of a query up to `count`: odd ones the first
    // day, even ones the day after the period.
    void bindPeriod(Dataset& ds, int count) const;
    // Filters a query's rows by the product kind chosen (all kinds: no filter).
    void applyKindFilter(Dataset& ds) const;
    // The title of a report: its name, the first day, " по " and the day after the period.
    QString reportTitle(const QString& name) const;

    // The operation text of an export line: the type, with " (грунт)" for primer or the colour
    // number otherwise.
    static QString operationText(const QString& vid, int color);

    void Button4Click(); // workers report
    void Button2Click(); // product report
    void Button1Click(); // detailed workers report
    void Button3Click(); // detailed product report
    void Button6Click(); // export

    // Where the four report buttons send a report: the print preview (empty, the office's
    // way) or a PDF file of that name (runs without a screen). False after a report whose
    // file could not be written.
    void setReportFile(const QString& pdfPath) { m_reportFile = pdfPath; }
    bool lastReportWritten() const { return m_reportWritten; }

    // The file the last export saved (tests, batch runs); empty before one.
    QString lastExport() const { return m_lastExport; }

private:
    QString m_lastExport;
    QString m_reportFile;
    bool m_reportWritten = true;
};

extern TForm18* Form18;
