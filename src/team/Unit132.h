#pragma once

#include "ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Hours dialog: how many hours a worker (a crew assistant, a painting operator, an
// assistant of a shift record) spent. The caller sets the name and empties the box, shows
// the dialog and reads the hours when it comes back with OK.
class TForm132 : public FormBase {
    Q_OBJECT
public:
    explicit TForm132(QWidget* parent = nullptr);
    ~TForm132() override;

    QLabel* Label1;       // the worker's name
    QLineEdit* Edit1;     // "Отработано (ч.)", digits only
    QPushButton* Button1; // "Запись"
    QPushButton* Button2; // "Отмена"

    void FormActivate() override;
    // "Запись": OK when the hours are above 0; otherwise says so and closes as cancelled.
    void Button1Click();

    // The hours typed, as a number (0 when the box is empty).
    int hours() const;
};

extern TForm132* Form132;
