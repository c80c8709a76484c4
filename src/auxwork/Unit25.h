#pragma once

#include "db/Dataset.h"
#include "ui/FormBase.h"

#include <QDate>

class DataGrid;
class DatasetModel;
class QCheckBox;
class QDateEdit;
class QPushButton;

// Auxiliary works journal: the day's hours of auxiliary works and of work paid at the average
// piece rate, their entry and deletion, and the month's repricing at the average rate.
class TForm25 : public FormBase {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);
    ~TForm25() override;

    DataGrid* DBGrid1;
    DatasetModel* DataSource1;
    QPushButton* Button1; // "Добавить"
    QPushButton* Button2; // "Изменить"
    QPushButton* Button3; // "Удалить"
    QPushButton* Button4; // "Расчитать ср.сд."
    QDateEdit* DateTimePicker1;
    QCheckBox* CheckBox1; // "Выходной"
    QPushButton* Button5; // "Выход"

    // The day's records.
    Dataset fatigue;
    // The shift the entry dialog writes (1 from every activation).
    int ShiftNumber = 1;

    // Opens the journal on a date from `caller` (the shift journal's "Ср.сд./хоз. работы");
    // "Выходной" follows the date, as when the date is changed here.
    int openFor(FormBase* caller, const QDate& date);
    QDate journalDate() const;

    void FormActivate() override;
    void DateTimePicker1Change(); // another date chosen
    void CheckBox1Click();        // the day-off box shows its state
    void Button1Click();          // add
    void Button2Click();          // rewrite
    void Button3Click();          // delete, with the hours cell
    void Button4Click();          // the month's average rate

    // The statement of the day's list (the benchmarks time it as the journal reads it).
    static QStringList dayListSql();

    // Re-reads the day's list on the same row number.
    void refresh();

private:
    void reload();
    void showDate(const QDate& date);
};

extern TForm25* Form25;
