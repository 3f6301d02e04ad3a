// The 14-character number of the ASCII export file, " d.dddddE+dddd".
//
// The fast road works in double precision. Rounding to six significant digits needs
// y = |value| x 10^(5 - e) with e the decimal exponent, y in [1e5, 1e6); only whether y lies
// below or above the nearest half decides the last digit. y is formed by converting the
// value to double and multiplying by the double nearest 10^(5 - e): three roundings of
// relative error at most 2^-53 each, so |y - exact| < 3.0001 x 2^-53 x 1e6 < 2^-31. Whenever
// y lies within kHalfMargin (2^-29) of a half, or the value is outside the range the table
// covers, the exact road (printing many digits) decides instead. Both roads give the same
// text for every value.
// Near a power of ten a rounding error may pick the neighbouring exponent; that changes
// nothing: a y just below 1e5 becomes, one exponent lower, a y just below 1e6, which rounds
// up to 1.00000 of the higher exponent again.
#include "export/export_number.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "data/number_format.h"

namespace orrimap {

namespace {

// 10^-80..10^80, each the double nearest the power (the compiler rounds decimal literals
// correctly); 10^0..10^22 are exact.
constexpr int kPow10Min = -80;
constexpr int kPow10Max = 80;
constexpr double kPow10[] = {
    1e-80, 1e-79, 1e-78, 1e-77, 1e-76, 1e-75, 1e-74, 1e-73, 1e-72, 1e-71, 1e-70, 1e-69, 1e-68, 1e-67, 1e-66,
    1e-65, 1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54, 1e-53, 1e-52, 1e-51,
    1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36,
    1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21,
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,
    1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,
    1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,
    1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,
    1e40,  1e41,  1e42,  1e43,  1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,
    1e55,  1e56,  1e57,  1e58,  1e59,  1e60,  1e61,  1e62,  1e63,  1e64,  1e65,  1e66,  1e67,  1e68,  1e69,
    1e70,  1e71,  1e72,  1e73,  1e74,  1e75,  1e76,  1e77,  1e78,  1e79,  1e80};

static_assert(std::size(kPow10) == kPow10Max - kPow10Min + 1);

// Within the fast road's range (1e-70 <= |value| < 1e70) every k asked for lies in the table.
inline double Pow10(int k) { return kPow10[k - kPow10Min]; }

constexpr double kHalfMargin = 1.0 / (1 << 29);

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void PutPair(char* out, unsigned v) { std::memcpy(out, kDigitPairs + 2 * v, 2); }

// sign, d.ddddd, E, exponent sign, four exponent digits
inline void PutNumber(char* out, bool negative, unsigned mantissa, int exponent) {
  out[0] = negative ? '-' : ' ';
  unsigned lead = mantissa / 100000;
  unsigned rest = mantissa - lead * 100000;
  out[1] = static_cast<char>('0' + lead);
  out[2] = '.';
  PutPair(out + 3, rest / 1000);
  PutPair(out + 5, rest / 10 % 100);
  out[7] = static_cast<char>('0' + rest % 10);
  out[8] = 'E';
  out[9] = exponent < 0 ? '-' : '+';
  unsigned e = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  PutPair(out + 10, e / 100);
  PutPair(out + 12, e % 100);
}

void PutRightAligned(char* out, const char* text) {
  std::size_t n = std::strlen(text);
  std::memset(out, ' ', kNumberWidth - n);
  std::memcpy(out + kNumberWidth - n, text, n);
}

// The fast road; false when the value must take the exact one.
inline bool FormatFast(long double value, char* out) {
  // The sign and every test below come from the double: the conversion keeps the sign, and
  // a value outside the table's range fails the range test (as does a NaN).
  const double d = static_cast<double>(value);
  const double a = std::fabs(d);
  if (!(a >= 1e-70 && a < 1e70)) return false;
  const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
  // floor(binaryExponent x log10(2)) (exact for |binaryExponent| < 1650); the decimal
  // exponent is this or one more.
  int e = (binaryExponent * 78913) >> 18;
  e += a >= Pow10(e + 1);
  const double y = a * Pow10(5 - e);
  if (!(y >= 1e5 && y < 1e6)) return false;
  auto mantissa = static_cast<unsigned>(y);
  const double fraction = y - mantissa;  // exact
  if (std::fabs(fraction - 0.5) <= kHalfMargin) return false;
  if (fraction > 0.5 && ++mantissa == 1000000) {
    mantissa = 100000;
    ++e;
  }
  PutNumber(out, std::signbit(d), mantissa, e);
  return true;
}

// The texts of the values that are not finite numbers, and zero.
bool FormatSpecial(long double value, char* out) {
  if (std::isnan(value)) {
    PutRightAligned(out, "Nan");
  } else if (std::isinf(value)) {
    PutRightAligned(out, value > 0 ? "+Inf" : "-Inf");
  } else if (value == 0) {
    PutNumber(out, std::signbit(value), 0, 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void FormatExportNumber(long double value, char* out) {
  if (FormatFast(value, out)) return;
  if (FormatSpecial(value, out)) return;
  std::memcpy(out, FormatExportNumberReference(value).data(), kNumberWidth);
}

std::string FormatExportNumber(long double value) {
  std::string s(kNumberWidth, ' ');
  FormatExportNumber(value, s.data());
  return s;
}

std::string FormatExportNumberReference(long double value) {
  if (std::isnan(value)) return "           Nan";
  if (std::isinf(value)) return value > 0 ? "          +Inf" : "          -Inf";
  DecimalDigits d = RoundToSignificant(value, 6);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%c%04d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return std::string(d.negative ? "-" : " ") + d.digits[0] + "." + d.digits.substr(1) + "E" + exponent;
}

}  // namespace orrimap
