#pragma once

#include "db/Dataset.h"
#include "ui/FormBase.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Auxiliary work entry: one worker's hours of auxiliary works or at his average piece rate,
// booked to a nomenclature group, by day or by night, with its price per hour.
class TForm24 : public FormBase {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);
    ~TForm24() override;

    QGroupBox* GroupBox1;         // "Закрыто мастером"
    QLineEdit* Edit1;             // "ФИО" (picked)
    QPushButton* Button3;         // "..." worker
    QLineEdit* Edit2;             // "Номенклатура" (picked)
    QPushButton* Button4;         // "..." group
    QComboBox* DBLookupComboBox1; // the kind of work
    QLineEdit* Edit3;             // hours
    QLineEdit* Edit4;             // price per hour of the kind
    QLineEdit* Edit5;             // "Сумма": hours × price with the day-off and night factors
    QCheckBox* CheckBox1;         // "Ночные"
    QPushButton* Button1;         // "Записать"
    QPushButton* Button2;         // "Выход"

    // The kinds of work with their price per hour: one line per kind, its lowest norm price.
    Dataset type_work;

    // Tag: 0 new record, 1 rewrite of the record RecordId. The choices:
    int WorkerId = 0;
    int GroupId = 0;
    int RecordId = 0;

    // Prepares a new record (the journal's "Добавить").
    void prepareNew();
    // Prepares a rewrite of the journal's current record (its night flag stays as it is).
    void prepareRewrite(const Dataset& journalRow);

    void FormActivate() override;
    void Button3Click(); // pick the worker
    void Button4Click(); // pick the group
    void Button1Click(); // "Записать"

    // The hourly price written for a kind's price, the day-off flag and the night flag.
    static double hourlyPrice(double kindPrice, bool dayOff, bool night);

private:
    void showKind();
    void showSum();
    int currentType() const;
    double currentKindPrice() const;
    int hours() const;

    // The stored record's key before a rewrite, to recompute the cell it may leave.
    struct Key {
        int worker = 0;
        int type = 0;
        int night = 0;
        int group = 0;
        QDate date;
    } m_old;
};

extern TForm24* Form24;
