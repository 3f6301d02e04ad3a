#include "data/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace orrimap {

namespace {

// The significant digits and the decimal exponent of |value| as "%.*Le" prints them with
// `precision` digits after the point; the decimal point (whatever the C locale makes it) is
// skipped.
std::string PrintedDigits(long double magnitude, int precision, int& exponent) {
  const std::size_t size = static_cast<std::size_t>(precision) + 64;
  char small[256];
  std::vector<char> large(size > sizeof small ? size : 0);
  char* buf = large.empty() ? small : large.data();
  int n = std::snprintf(buf, size, "%.*Le", precision, magnitude);
  if (n < 0 || static_cast<std::size_t>(n) >= size) throw std::runtime_error("number printing failed");
  // Squeeze the digits together in place, up to the exponent.
  char* end = buf;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') *end++ = *p;
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  return std::string(buf, end);
}

// Digits after the point that print `magnitude` (finite, non-zero) exactly. With
// magnitude = M x 2^q, M odd: for q >= 0 it is an integer of at most (bits of M + q) x log10(2)
// + 1 digits; for q < 0 its significant digits are those of M x 5^-q. A long double has at
// most 20 + 0.7 x 16445 significant digits (the smallest subnormal is 5^16445 / 10^16445).
int ExactPrecision(long double magnitude) {
  if constexpr (std::numeric_limits<long double>::digits <= 64) {
    int e2 = 0;
    long double f = std::frexp(magnitude, &e2);
    constexpr int kBits = std::numeric_limits<long double>::digits;
    auto m = static_cast<std::uint64_t>(std::ldexp(f, kBits));
    int q = e2 - kBits + std::countr_zero(m);
    int bits = std::bit_width(m >> std::countr_zero(m));
    double digits = q >= 0 ? (bits + q) * 0.30103 : bits * 0.30103 + -q * 0.69898;
    return static_cast<int>(digits) + 3;
  } else {
    return 11600;
  }
}

}  // namespace

DecimalDigits RoundToSignificant(long double value, int digits) {
  if (digits < 1) throw std::invalid_argument("RoundToSignificant needs at least one digit");
  if (!std::isfinite(value)) throw std::invalid_argument("RoundToSignificant needs a finite value");
  DecimalDigits out;
  out.negative = std::signbit(value);
  long double magnitude = std::fabs(value);
  if (magnitude == 0.0L) {
    out.digits.assign(static_cast<std::size_t>(digits), '0');
    return out;
  }
  const auto keep = static_cast<std::size_t>(digits);
  // Print 24 digits more than kept. printf rounds at the last printed digit, and that
  // rounding can only reach back to the digit after the kept ones through a run of nines,
  // which it turns into zeros. So when a digit after that one is non-zero, the printed digits
  // up to it are the value's own; otherwise print the value exactly.
  int exponent = 0;
  std::string all = PrintedDigits(magnitude, digits + 23, exponent);
  if (all.find_first_not_of('0', keep + 1) == std::string::npos)
    all = PrintedDigits(magnitude, std::max(ExactPrecision(magnitude), digits + 23), exponent);
  // Halves round away from zero: a following digit of 5 or more rounds the magnitude up.
  bool up = all[keep] >= '5';
  all.resize(keep);
  if (up) {
    std::size_t i = keep;
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i > 0) {
      ++all[i - 1];
    } else {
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
  if (value < 0) s += '-';  // a negative zero is not negative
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
  // to_chars, unlike printf, ignores the C locale, whose decimal point a GUI toolkit may
  // have changed; its general form is that of %.15g.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, res.ptr);
  for (char& c : s) {
    if (c == '.') c = decimalSeparator;
    if (c == 'e') c = 'E';
  }
  return s;
}

}  // namespace orrimap
