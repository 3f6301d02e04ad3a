#include "data/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orrimap {

DecimalDigits RoundToSignificant(long double value, int digits) {
  DecimalDigits out;
  out.negative = std::signbit(value);
  long double magnitude = std::fabs(value);
  if (magnitude == 0.0L) {
    out.digits.assign(static_cast<std::size_t>(digits), '0');
    return out;
  }
  // Print far more digits than wanted, so the digit after the last kept one is the exact
  // one, then round by that digit: 5 or more rounds up in magnitude.
  char buf[96];
  const int extra = 24;
  std::snprintf(buf, sizeof buf, "%.*Le", digits + extra - 1, magnitude);
  std::string all;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') all += *p;
  int exponent = std::atoi(p + 1);
  bool up = all[static_cast<std::size_t>(digits)] >= '5';
  all.resize(static_cast<std::size_t>(digits));
  if (up) {
    int i = digits - 1;
    while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++all[static_cast<std::size_t>(i)];
    } else {
      all.assign(static_cast<std::size_t>(digits), '0');
      all[0] = '1';
      ++exponent;
    }
  }
  out.digits = all;
  out.exponent = exponent;
  return out;
}

std::string FormatScientific5(long double value, char decimalSeparator) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  DecimalDigits d = RoundToSignificant(value, 5);
  std::string s;
  if (value < 0) s += '-';
  s += d.digits[0];
  s += decimalSeparator;
  s.append(d.digits, 1, std::string::npos);
  s += 'E';
  int e = d.exponent;
  s += e < 0 ? '-' : '+';
  e = std::abs(e);
  if (e < 10) s += '0';
  s += std::to_string(e);
  return s;
}

std::string FormatGeneral15(double value, char decimalSeparator) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string s(buf);
  for (char& c : s)
    if (c == '.') c = decimalSeparator;
  return s;
}

}  // namespace orrimap
