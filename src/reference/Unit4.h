#pragma once

#include "ui/ListWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Where the price list puts a chosen operation in the shift record dialog.
struct OperationPickTarget {
    QLineEdit* operationBox = nullptr; // "brand; operation type; kind"
    int* productId = nullptr;
    int* operationId = nullptr;
    int* kind = nullptr;     // 0 finished goods, 1 blanks
    double* price = nullptr; // the lowest norm price with the day-off and shift factors
};

// Price list: every operation of the plant (product, kind of work, finished or blank) with
// its number of norms and its lowest price per piece; kept here, exported to a spreadsheet,
// and the operation picker of the shift record dialog.
class TForm4 : public ListWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    QPushButton* Button5; // "Excel"
    QCheckBox* CheckBox1; // "Цены": a double-click opens the norms

    // Launchers: Tag 0 from the menu "Цены"; Tag 1 the shift record dialog's operation, the
    // list standing on `currentOperationId` (the first row when 0).
    int openFromMenu(FormBase* caller);
    int pickForShiftRecord(FormBase* caller, OperationPickTarget target, int currentOperationId);

    // A piece price for a record: doubled on a day off, then × 1.2 in shift 3 or × 1.5 in
    // overtime (shift 4).
    static double shiftPrice(double listPrice, bool dayOff, int shift);

    void FormActivate() override;
    void Button1Click();    // add
    void Button2Click();    // change or choose
    void Button3Click();    // delete
    void Button5Click();    // "Excel": the whole price list into a new workbook
    void DBGrid1DblClick(); // the norms when "Цены" is ticked, else as "Изменить"

private:
    void handBackOperation();

    OperationPickTarget m_target;
};

extern TForm4* Form4;
