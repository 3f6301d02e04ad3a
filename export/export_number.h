#pragma once
// The number of an ASCII export field, in exactly 14 characters.
#include <string>

namespace orrimap {

constexpr int kNumberWidth = 14;

// The number in exactly 14 characters: sign (space or "-", negative zero too), d.ddddd,
// "E", exponent sign, four exponent digits; six significant digits with halves rounded away
// from zero on the extended-precision value. "+Inf", "-Inf" and "Nan" are right-aligned.
// Writes 14 characters to out (no terminator).
void FormatExportNumber(long double value, char* out);
std::string FormatExportNumber(long double value);
// The same through the obvious road (printf of many digits, then rounding by hand): the
// reference the fast formatter is checked against.
std::string FormatExportNumberReference(long double value);

}  // namespace orrimap
