/*
 * Rounds a double to a fixed number of decimals, half to even, by working on its decimal digits as
 * text rather than on the binary value; halfEven parses that text back to a double. The digits
 * come from the shortest text that reads back as the value, so a stored 2.675 rounds as the
 * decimal 2.675 does.
 */
#include "db/Rounding.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Rounding {

QString halfEvenText(double value, int places) {
    // NaN and infinities come out as zero with the requested decimals, for example "0.00" for two
    // places.
    if (!std::isfinite(value)) return QString::number(0.0, 'f', places);
    // The shortest decimal that reads back as the value, digits without exponent.
    QString text = QString::number(std::fabs(value), 'f', 17);
    const QString shortest = QString::number(std::fabs(value), 'g', QLocale::FloatingPointShortest);
    // A shortest form in exponent notation, such as "1e+20", is not used; the 17-decimal fixed
    // text stays in its place.
    if (!shortest.contains(QLatin1Char('e'))) text = shortest;
    const bool negative = value < 0;
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        text += QLatin1Char('.');
        point = text.size() - 1;
    }
    QString digits = text.left(point) + text.mid(point + 1); // all digits, the point removed
    const qsizetype intDigits = point;
    const qsizetype keep = intDigits + places;
    // Pads with zeros so that rest always holds at least one digit to decide on: 2.5 to three
    // places gives kept "2500" and rest "0".
    while (digits.size() < keep + 1)
        digits += QLatin1Char('0');
    const QString kept = digits.left(keep);
    const QString rest = digits.mid(keep);
    bool up = false;
    if (rest.at(0) > QLatin1Char('5')) {
        up = true;
    } else if (rest.at(0) == QLatin1Char('5')) {
        const bool moreAfterFive = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        const int last = kept.isEmpty() ? 0 : kept.back().digitValue();
        // A tie goes up only when the last kept digit is odd: 2.675 to two places gives kept "267"
        // and rest "5", 7 is odd, so the result is "268".
        up = moreAfterFive || (last % 2 == 1);
    }
    QString result = kept;
    if (up) {
        int i = int(result.size()) - 1;
        while (i >= 0) {
            if (result[i] == QLatin1Char('9')) {
                result[i] = QLatin1Char('0');
                --i;
            } else {
                result[i] = QChar(result[i].unicode() + 1);
                break;
            }
        }
        // The carry can run through every digit: 9.995 to two places becomes "999", then "000",
        // then "1000", which is read as 10.00.
        if (i < 0) result.prepend(QLatin1Char('1'));
    }
    const qsizetype intPart = result.size() - places;
    QString out = intPart > 0 ? result.left(intPart) : QStringLiteral("0");
    if (places > 0) out += QLatin1Char('.') + result.right(places);
    // No "-0.0000".
    const bool zero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // A negative value that rounds to zero loses its sign: -0.001 to two places gives "0.00".
    return (negative && !zero) ? QLatin1Char('-') + out : out;
}

double halfEven(double value, int places) {
    return halfEvenText(value, places).toDouble();
}

} // namespace Rounding
