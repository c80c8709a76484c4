#pragma once

#include "app/BuildStamp.h"
#include "app/LoginRole.h"
#include "db/Command.h"

#include "ui/FormBase.h"

class Dataset;
class DataGrid;
class DatasetModel;
class QAction;
class QCalendarWidget;
class QCheckBox;
class QDateEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;
enum class DistributionMode;

// Shift journal: the records of one date and shift, with their acceptance marks; the
// window from which every other window of the program is opened.
class TForm1 : public FormBase {
    Q_OBJECT
public:
    // Creating the journal connects to the database named on the command line and puts
    // up the login window.
    explicit TForm1(const QStringList& args, QWidget* parent = nullptr);
    ~TForm1() override;

    // Top bar
    QRadioButton* RadioButton1; // "Смена №1"
    QRadioButton* RadioButton2; // "Смена №2"
    QRadioButton* RadioButton3; // "Смена №3"
    QRadioButton* RadioButton4; // "Переработка"
    QCheckBox* CBox1;           // "Выходной"
    QDateEdit* DateT;           // journal date
    DataGrid* DBGrid2;
    DatasetModel* DataSource1;
    DatasetModel* DataSource2;
    DatasetModel* DataSource3;
    DatasetModel* DataSource4;
    // Bottom bar
    QPushButton* Button1; // "Добавить"
    QPushButton* Button2; // "Изменить"
    QPushButton* Button3; // "Удалить"
    QPushButton* Button6; // "Покраска"
    QPushButton* Button7; // "Бригада"
    QPushButton* Button8; // "Обновить"
    QPushButton* Button5; // "Ср.сд./хоз. работы"
    QPushButton* Button4; // "Выход"
    QMenu* PopupMenu1;    // context menu of "Добавить"
    QAction* N21;         // "Копия"
    QTimer* Timer1;       // build gate every 30 s
    // Main menu
    QMenuBar* MainMenu1;
    QAction *N2, *N1, *N3, *N4, *N6, *N8;                      // "Справочники" and its items
    QAction *N11, *N9, *N13, *N14, *N20, *N22, *N15, *N18, *N19, *N17, *N23; // "Табель"
    QAction *N7, *N10;                                         // "Отчеты"
    QAction *N5, *N12, *N16;                                   // "Выход", hidden "Импорт", "Структура БД"

    // State read by other windows
    int ShiftSelector = 1;
    QString StoredLogin;
    BuildStamp ClientBuildStamp;
    Dataset* CurrentSmena = nullptr;
    Command updtOK;

    // Handlers
    void FormActivate() override;
    void DateTChange();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void CBox1Click();
    void DBGrid2DblClick();
    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить"
    void N21Click();     // "Копия"
    void Button5Click(); // "Ср.сд./хоз. работы"
    void Button3Click();
    void Button6Click(); // "Покраска": a painting operator's day
    void Button7Click(); // "Бригада": a crew assistant's day
    void Button8Click();
    void Button4Click();
    void Timer1Timer();
    void N1Click(); // "Рабочие"
    void N3Click(); // "Изделия"
    void N4Click(); // "Цены"
    void N6Click(); // "Операции"
    void N8Click(); // "Ном. группы"
    void N10Click(); // "Сводные отчеты"
    void N12Click(); // hidden "Импорт": the transfer from the old database
    void N16Click(); // hidden "Структура БД": drops the auxiliary work of group 47
    void N13Click(); // "Табель по сменам"
    void N9Click();  // "Табель сделка"
    void N20Click(); // "Табель хоз. работ" → "По людям"
    void N18Click(); // "Табель ср. сдельная" → "По людям"
    void N17Click(); // "Общий табель"
    void N23Click(); // "Общий табель ЗП"
    void N22Click(); // "Табель хоз. работ" → "По номенклатуре"
    void N19Click(); // "Табель ср. сдельная" → "По номенклатуре"

    // The date the journal shows.
    QDate journalDate() const;
    // Switches the journal's commands on or off for the login role.
    void applyRights(const JournalRights& rights);
    // Sets the current shift dataset from the shift selector and returns it.
    Dataset& selectCurrentSmena();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildMenu();
    void chooseShift(int shift);
    void reopenAll();
    void openDistribution(DistributionMode mode);

    QCalendarWidget* m_calendar = nullptr;
};

extern TForm1* Form1;
