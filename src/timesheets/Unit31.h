#pragma once

#include "db/Dataset.h"
#include "ui/FormBase.h"

class GroupedGrid;
class GroupedModel;
class QComboBox;
class QPushButton;

// Timesheet by nomenclature group: the month's auxiliary hours (or those at the average piece
// rate) booked to each group, a line per worker and day/night within the group with the hours
// of each day from the hours grid and the month's hours, money and money per hour, and the
// group's money on a footer line.
class TForm31 : public FormBase {
    Q_OBJECT
public:
    // The timesheets of the window, by the kind of work they show (the window's Tag).
    enum Mode { AuxiliaryWorks = 7777, AveragePieceRate = 7778 };

    explicit TForm31(QWidget* parent = nullptr);
    ~TForm31() override;

    GroupedGrid* DBGridEh1;
    QComboBox* ComboBox1;         // the month list
    QComboBox* DBLookupComboBox1; // the year list, keyed by year
    QPushButton* Button1;         // "Обновить"
    QPushButton* Button2;         // "Excel"
    QPushButton* Button3;         // "Выход"

    // One query per kind of work: its lines by group, worker and day/night, sorted so that a
    // group's lines follow each other.
    Dataset H_Tabel_7777; // auxiliary works
    Dataset H_Tabel_7778; // average piece rate

    // Opens the timesheet of a mode (7777 or 7778) on today's month and year from `caller`
    // (the journal's "Табель" menu).
    int openForMode(FormBase* caller, int mode);

    // The query the window shows now.
    Dataset& current() const { return *m_current; }
    // The grouped lines the grid shows now.
    GroupedModel* grouped() const;
    // The month and year chosen; the year is 0 when none is.
    int month() const;
    int year() const;
    // The file the last export saved (tests, batch runs); empty before one.
    QString lastExport() const { return m_lastExport; }

    void SelectMonth();  // another month or year chosen
    void Button1Click(); // "Обновить"
    void Button2Click(); // "Excel"

protected:
    void done(int result) override;

private:
    GroupedModel* modelOf(const Dataset& ds) const;
    void openTimesheet();
    void colourDayColumns();
    QString timesheetName() const;

    Dataset* m_current = nullptr;
    QVector<GroupedModel*> m_models;
    QString m_lastExport;
    bool m_busy = false; // an export is running
};

extern TForm31* Form31;
