#pragma once

#include "db/Dataset.h"
#include "ui/FormBase.h"

class GroupedGrid;
class GroupedModel;
class QComboBox;
class QPushButton;

// General payroll timesheet: the month's pay by nomenclature group, within each group one line
// per worker with the money of his auxiliary work and shift records together ("Сумма") and the
// same without the regional coefficient ("Сумма без РК", divided by 1.2), and a bold "ИТОГО:"
// line per group.
class TForm30 : public FormBase {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);
    ~TForm30() override;

    GroupedGrid* DBGridEh1;
    QComboBox* ComboBox1;         // the month list
    QComboBox* DBLookupComboBox1; // the year list, keyed by year
    QPushButton* Button1;         // "Обновить"
    QPushButton* Button2;         // "Excel"
    QPushButton* Button3;         // "Выход"

    // One line per group and worker: fio, id_p, s_nom, id_nom, sum_all, sum_all_12; ordered by
    // group name, worker name and worker id.
    Dataset H_Tabel;

    // Opens the timesheet on today's month and year from `caller` (the journal's "Табель" menu).
    int openFromMenu(FormBase* caller);

    // The month and year chosen; the year is 0 when none is.
    int month() const;
    int year() const;
    GroupedModel* model() const { return m_model; }
    // The file the last export saved (tests, batch runs); empty before one.
    QString lastExport() const { return m_lastExport; }

    void SelectMonth();  // another month or year chosen
    void Button1Click(); // "Обновить"
    void Button2Click(); // "Excel"

protected:
    void done(int result) override;

private:

    GroupedModel* m_model = nullptr;
    QString m_lastExport;
    bool m_busy = false; // an export is running
};

extern TForm30* Form30;
