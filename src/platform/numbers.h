#pragma once

#include <QString>

#include <optional>

// How the program reads numbers typed in text boxes.
namespace Numbers {

// The leading-number reading: leading blanks skipped, then the longest leading part that forms a
// decimal number (sign, digits, a decimal point or comma, an exponent) is taken; text that does
// not start with a number reads as 0. "12 chevaliers" reads 12, "2.5" and "2,5" 2.5, "abc" and "" 0.
double leadingNumber(const QString &text);

// The whole text as a number, blanks around it allowed and nothing else; a decimal comma reads
// like a point. Nothing for text that is no finite number.
std::optional<double> wholeTextNumber(const QString &text);

// Rounds half to even, as conversions to a whole number do: 2.5 gives 2, 3.5 gives 4.
double roundHalfEven(double value);

}  // namespace Numbers
