#pragma once

#include "db/Dataset.h"
#include "team/Distribution.h"
#include "ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Distribution window: one day of a crew assistant or of a painting operator, gathered from
// his shares of the crew's operations and written as one shift record with his money and
// hours.
class TForm33 : public FormBase {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
    ~TForm33() override;

    // The chosen worker (0 while none) and his share of the crew's earnings per hour.
    int WorkerId = 0;
    double Factor = 0.7;
    DistributionMode Mode = DistributionMode::CrewAssistant;

    // The worker's shares added so far (parameter p_id) and their totals.
    Dataset painting_temp;
    Dataset painting_temp_sum;

    QGroupBox* GroupBox1; // "Закрыто мастером"
    QLineEdit* Edit1;     // "ФИО", filled by the worker picker
    QPushButton* Button3; // "..."
    QLineEdit* DBEdit1;   // "Сумма (р.)": the total money, shown only
    QLineEdit* DBEdit2;   // "Время (ч.)": the total hours, shown only
    DataGrid* DBGrid1;
    DatasetModel* DataSource1;
    QPushButton* Button5; // "Добавить"
    QPushButton* Button7; // "Удалить"
    QPushButton* Button1; // "Сохранить"
    QPushButton* Button2; // "Выход"

    // What the journal sets before showing the window: the kind of worker (caption, share,
    // the operations the picker offers) and no worker chosen yet.
    void startFor(DistributionMode mode);

    // The worker's shares and totals read again (closed while no worker is chosen).
    void openLists();
    void closeLists();

    void FormActivate() override;
    void Button3Click(); // choose the worker
    void Button5Click(); // add an operation
    void Button7Click(); // remove an operation
    void Button1Click(); // save the day
    // On every close: the worker's unsaved shares go and his worker is free for others.
    void FormClose();

    void done(int result) override;

private:
    void enableCommands();
    void refreshTotals();
    // Writes the day as one shift record; false when the worker has no shares to write.
    bool save();
    // Lets go of a worker this workstation held: his shares deleted, his lock released.
    void letGoOf(int worker);

    // The worker whose shares this workstation holds (0 when none).
    int m_heldWorker = 0;
};

extern TForm33* Form33;
