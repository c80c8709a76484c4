/*
 * Qt validators that drop unwanted characters from typed or pasted text instead of refusing the
 * edit, plus a regular-expression check of a finished decimal. All three validators share one
 * filtering loop that rewrites the text and the cursor in place. Every validate returns
 * Acceptable, so the box never rejects a keystroke.
 */
#include "ui/KeyFilters.h"

#include <QRegularExpression>

namespace {

// Keeps the characters `keep` accepts (after `map`), moving the cursor back over the dropped.
template <class Keep> QValidator::State filterInput(QString& input, int& pos, Keep keep) {
    QString out;
    out.reserve(input.size());
    int newPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        QChar c = input.at(i);
        if (keep(c)) {
            out.append(c);
        } else if (i < pos) {
            // Only dropped characters before the cursor move it back: "1a2b" with pos 3 drops 'a'
            // (pos becomes 2) and 'b' (after the cursor), giving "12" with the cursor at its end.
            --newPos;
        }
    }
    input = out;
    pos = qBound(0, newPos, int(input.size()));
    return QValidator::Acceptable;
}

} // namespace

QValidator::State DigitsOnly::validate(QString& input, int& pos) const {
    return filterInput(input, pos, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QValidator::State DecimalTyping::validate(QString& input, int& pos) const {
    // The replacement keeps the length, so pos still points at the same place; "1,5" is then kept
    // whole as "1.5".
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return filterInput(input, pos, [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    });
}

QValidator::State StorableText::validate(QString& input, int& pos) const {
    // Text with no NUL returns at once, untouched.
    if (!input.contains(QChar(0))) return Acceptable;
    return filterInput(input, pos, [](QChar c) { return c != QChar(0); });
}

bool isPlainDecimal(const QString& text) {
    // Either digits with an optional point and more digits, or a point followed by at least one
    // digit, so "." and "" fail; static, so it is built once.
    static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return number.match(text).hasMatch();
}
