#pragma once

#include "db/Dataset.h"
#include "journal/ShiftRecords.h"
#include "ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Shift record dialog: one record of the journal entered, changed or copied (worker,
// operation and its price, pieces, rejects, colour, hours, date), then its assistant workers,
// each paid 70 % of what the worker earned per hour on it.
class TForm11 : public FormBase {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
    ~TForm11() override;

    // Record ("Закрыто мастером")
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;     // "ФИО" (picked)
    QPushButton* Button3; // "..." worker
    QLineEdit* Edit2;     // "Операция" (picked)
    QPushButton* Button4; // "..." operation and price
    QLineEdit* Edit3;     // "Кол-во"
    QLineEdit* Edit6;     // "Время"
    QLineEdit* Edit5;     // "Цвет" (paint operations only)
    QLabel* Label5;       // its caption
    QDateEdit* DTimeP;    // "Дата"
    QLineEdit* Edit4;     // "Брак"
    QLineEdit* Edit8;     // "Цена база"
    QLineEdit* Edit7;     // "Цена итог"
    QLineEdit* Edit9;     // "Сумма"
    QPushButton* Button1; // "Запись"
    QPushButton* Button8; // "Новый"
    QPushButton* Button2; // "Выход"
    // Assistant workers
    QCheckBox* CheckBox1; // "Подсобные рабочие"
    QPushButton* Button5; // "Добавить"
    QPushButton* Button6; // "Сохранить"
    QPushButton* Button7; // "Удалить"
    DataGrid* DBGrid1;
    DatasetModel* DataSource1;
    Dataset person; // the assistants listed for the current record

    // Mode (Tag): 1 new, 2 change, 3 copy. The record's keys and price:
    int WorkerId = 0;
    int ProductId = 0;
    int OperationId = 0;
    int ProductKind = 0;
    double Price = 0;
    // The record "Изменить" opened (fixed when the dialog opens).
    int EditedRecordId = 0;
    // The record saved last; its assistants are listed under it.
    int CurrentRecordId = 0;
    // The assistant just picked, his hours and pay per hour.
    int AssistantId = 0;
    double AssistantHours = 0;
    double AssistantRate = 0;

    void FormActivate() override;
    void Button3Click(); // pick the worker
    void Button4Click(); // pick the operation and its price
    void Edit6Exit();    // recompute the price fields
    void Button1Click(); // "Запись"
    void Button8Click(); // "Новый"
    // Assistant panel
    void CheckBox1Click();
    void Button5Click(); // add an assistant
    void Button7Click(); // remove one
    void Button6Click(); // write them as records of their own and close
    // Writes the listed assistants; `stayOpen` keeps the dialog (as "Новый" does).
    void saveAssistants(bool stayOpen);

    // Clears the record fields for a new record on the dialog's date (the journal's "Добавить").
    void prepareNew();
    // Fills the fields from the journal's current record, to change or copy it; the record
    // to change is fixed here, whatever the journal shows when "Запись" is pressed.
    void prepareRecord(const Dataset& journal);
    // Whether the record is saved and locked (its assistants may be listed).
    bool isLocked() const { return m_locked; }

protected:
    void done(int result) override; // closing drops assistants not saved
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyState();
    void setRecordEnabled(bool on);
    void setPanelEnabled(bool on);
    void updateColourField();
    void openAssistants();
    void refreshJournal(int shift);
    bool isPaintOperation() const;
    // What the clerk typed into a digits-only box, as a number (0 when empty).
    static int number(const QLineEdit* box);

    bool m_locked = false;
    ShiftRecordValues m_saved; // the record as it was written
};

extern TForm11* Form11;
