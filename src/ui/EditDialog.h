#pragma once

#include "ui/FormBase.h"

class QFormLayout;
class QGroupBox;
class QPushButton;

// A dialog that adds or changes one row of a reference list: a framed group of labelled
// fields, "Записать" (the default button: Enter saves) and "Отмена" (Esc). The window's own
// "Записать" handler checks the fields, writes and closes.
class EditDialog : public FormBase {
    Q_OBJECT
public:
    QGroupBox* GroupBox1;
    QPushButton* Button1; // "Записать"

    // The button that closes without saving ("Отмена", or "Выход" where a dialog has it).
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    EditDialog(const QString& groupCaption, QWidget* parent = nullptr, const char* cancelName = "Button2",
               const QString& cancelCaption = QStringLiteral("Отмена"));

    // A field of the group under its caption ("&" marks the letter that jumps to it with Alt);
    // the field is the caption's buddy and carries it as its accessible name.
    void addField(const QString& caption, QWidget* field);
    // A field with a button beside it (a "..." that picks the field's value).
    void addField(const QString& caption, QWidget* field, QWidget* beside);
    // A field with no caption of its own, across the group.
    void addField(QWidget* field);
    // Lays the group over the buttons at a fixed width.
    void finishLayout(int width);

private:
    QFormLayout* m_form;
    QPushButton* m_cancel;
};
