#pragma once

#include <QString>

// Money and prices rounded as the office rounds them: to a number of decimal places, a value
// exactly halfway going to the even digit (0.12345 -> 0.1234, 0.12355 -> 0.1236). The value
// is taken as the shortest decimal that reads back as it, so 0.1 + 0.2 rounds as 0.3.
namespace Rounding {

// The rounded value as decimal text with "." and exactly `places` decimals ("0.1235", "24.0000").
QString halfEvenText(double value, int places);
double halfEven(double value, int places);

} // namespace Rounding
