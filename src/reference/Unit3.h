#pragma once

#include "db/Dataset.h"
#include "ui/ListWindow.h"

#include <QDate>

// Product list: the plant's products by brand, kept here (a product goes with its operations
// and shift records), and the product picker of the operation dialog.
class TForm3 : public ListWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // What a product delete counts first: its shift records since the threshold date, and its
    // operations.
    Dataset Izdel_Smena;
    Dataset ii_oper;

    // Launchers: Tag 0 from the menu "Изделия"; Tag 1 the operation dialog's product.
    int openFromMenu(FormBase* caller);
    int pickForOperation(FormBase* caller, PickTarget target);

    void FormActivate() override;
    void Button1Click(); // add
    void Button2Click(); // change or choose
    void Button3Click(); // delete, with the product's operations and shift records

    // The date from which a delete counts the product's shift records: the first of the
    // previous month's number in the year 2000 ("01.12.2000" in January, "01.2.2000" in
    // March), which takes in practically every record.
    static QString deleteThresholdText(const QDate& today);

private:
    // Deletes the product with its shift records, its operations and their norms in one go,
    // and brings the hours-grid cells of the deleted records up to date.
    void deleteProduct(qint64 id);
};

extern TForm3* Form3;
