#pragma once

#include "db/Dataset.h"
#include "ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Piece-work timesheet: each worker's hours per day of the month from the hours grid, with the
// month's hours, money and money per hour from the records; also the timesheets of auxiliary
// works, of work at the average piece rate, and the general one of all hours and money.
class TForm27 : public FormBase {
    Q_OBJECT
public:
    // The timesheets of the window, by the menu item that opens them (the window's Tag).
    enum Mode { PieceWork = 9, AuxiliaryWorks = 14, AveragePieceRate = 15, General = 17 };

    explicit TForm27(QWidget* parent = nullptr);
    ~TForm27() override;

    DataGrid* DBGrid1;
    QComboBox* ComboBox1;         // the month list
    QComboBox* DBLookupComboBox1; // the year list, keyed by year
    QLabel* DBText1;              // "Ср. сдел.:" of the month
    QLabel* DBText2;              // "Хоз. работы:"
    QLabel* DBText3;              // "Сделка:"
    QLabel* DBText4;              // "Итого:"
    QPushButton* Button1;         // "Перестроить"
    QPushButton* Button2;         // "Обновить"
    QPushButton* Button3;         // "Excel"
    QPushButton* Button5;         // hidden print button
    QProgressBar* ProgressBar1;   // the rebuild's days
    QPushButton* Button4;         // "Выход"

    // One query per timesheet.
    Dataset H_Tabel0;    // piece-work rows per worker
    Dataset H_Tabel7777; // auxiliary works rows per worker, day and night apart
    Dataset H_Tabel7778; // average piece-rate rows per worker, day and night apart
    Dataset H_Tabel_all; // all rows of the worker
    // The month's totals.
    Dataset price;     // "Сделка:"
    Dataset price7;    // "Хоз. работы:"
    Dataset price8;    // "Ср. сдел.:"
    Dataset all_price; // "Итого:"

    // Opens the timesheet of a mode on today's month and year from `caller` (the journal's
    // "Табель" menu).
    int openForMode(FormBase* caller, int mode);

    // The query the window shows now.
    Dataset& current() const { return *m_current; }
    // The month and year chosen; the year is 0 when none is.
    int month() const;
    int year() const;
    // The file the last export saved (tests, batch runs); empty before one.
    QString lastExport() const { return m_lastExport; }

    void FormActivate() override;
    void SelectMonth();  // another month or year chosen
    void Button1Click(); // "Перестроить"
    void Button2Click(); // "Обновить"
    void Button3Click(); // "Excel"

protected:
    void done(int result) override;

private:
    DatasetModel* modelOf(const Dataset& ds) const;
    void openTimesheet();
    void openTotals();
    void prepareDayColumns();
    void showColumnsOfMode(bool nightShown, bool perHourShown);
    QString timesheetName() const;

    Dataset* m_current = nullptr;
    QVector<DatasetModel*> m_models;
    QString m_lastExport;
    bool m_busy = false; // an export or a rebuild is running
};

extern TForm27* Form27;
