#pragma once

#include "db/Command.h"
#include "db/Dataset.h"
#include "team/Distribution.h"
#include "ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QPushButton;

// Operation picker: the day's operations of the shift (product, operation, colour, the crew's
// earnings and hours on it); choosing one with the hours the crew assistant or painting
// operator spent on it adds his share to the distribution window.
class TForm134 : public FormBase {
    Q_OBJECT
public:
    explicit TForm134(QWidget* parent = nullptr);
    ~TForm134() override;

    // The day's operations of one shift (parameters i_smena and d_date).
    Dataset painting;
    Command ins_person;

    DataGrid* DBGrid2;
    DatasetModel* DataSource1;
    QPushButton* Button1; // "Выбрать"
    QPushButton* Button2; // "Выход"

    // Offers only the operations this kind of worker may share in (applied from now on).
    void offerFor(DistributionMode mode);

    void FormActivate() override;
    // "Выбрать" (and a double-click): asks for the hours and adds the share.
    void Button1Click();
};

extern TForm134* Form134;
