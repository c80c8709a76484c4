#pragma once

#include <QValidator>

// What a box lets in. Typed and pasted text go through the same rule: characters the box
// does not take are dropped, the rest stays where it was typed.

// Whole numbers: digits only (hours, quantities).
class DigitsOnly : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Amounts as the office types them: digits and a decimal mark; "," becomes ".". Whether the
// result is one number ("1.2.3" is not) is checked when the dialog saves.
class DecimalTyping : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Names and other text: every character but U+0000, which the database cannot hold (a
// pasted one would cut the statement short).
class StorableText : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Whether typed text is one plain decimal number with "." as the mark ("12", "12.5", ".5",
// "12."); "1.2.3", "." and "" are not.
bool isPlainDecimal(const QString& text);
