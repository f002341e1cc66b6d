#pragma once

#include <QString>

// How the program reads numbers typed in text boxes.
namespace Numbers {

// The leading-number reading: leading blanks skipped, then the longest leading part that forms a
// decimal number (sign, digits, a decimal point, an exponent) is taken; text that does not start
// with a number reads as 0. "12 chevaliers" reads 12, "2.5" 2.5, "abc" and "" 0.
double leadingNumber(const QString &text);

// Rounds half to even, as conversions to a whole number do: 2.5 gives 2, 3.5 gives 4.
double roundHalfEven(double value);

}  // namespace Numbers
