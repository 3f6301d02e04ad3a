#pragma once
// Number texts of the viewer. Computations that run in extended precision pass long double.
#include <string>

namespace orrimap {

// Scientific notation with 5 significant digits: "-2.5000E+00", "1.5000E+02", "0.0000E+00",
// "1.0000E+38". Halves round up in magnitude (a following digit of 5 or more rounds up).
// Infinities are written "+Inf" and "-Inf", a NaN "Nan".
std::string FormatScientific5(long double value, char decimalSeparator = '.');

// General format with at most 15 significant digits, trailing zeros dropped: fixed notation,
// or scientific for very large or very small values (as C's %.15G): 0.1f gives
// "0.100000001490116", 2.5 gives "2.5".
std::string FormatGeneral15(double value, char decimalSeparator = '.');

// The decimal digits of |value| rounded to `digits` significant digits, halves rounded away
// from zero: value = 0.d1d2d3... x 10^(exponent + 1), i.e. mantissa d1.d2d3... x 10^exponent.
// Zero gives all '0' and exponent 0. Exact for every finite long double; throws
// std::invalid_argument for an infinity, a NaN or fewer than one digit.
struct DecimalDigits {
  std::string digits;  // exactly `digits` characters
  int exponent = 0;
  bool negative = false;  // sign bit set (negative zero too)
};
DecimalDigits RoundToSignificant(long double value, int digits);

}  // namespace orrimap
