#pragma once
// e^x, ln x and cos x from the basic IEEE 754 operations alone (+, -, x, /, floor, frexp), so
// that a generator built on them gives the same bits on every machine and with every library:
// the platform's own <cmath> functions differ in their last bits. Accurate to about 1e-13
// relative, which is all a synthetic spectrum needs. Whoever includes this compiles with
// contraction into fused multiply-adds off (the build sets it for the synthetic scene's sources).
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orrimap::portable {

static_assert(std::numeric_limits<double>::is_iec559, "the functions rely on IEEE 754 arithmetic");

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kLn2 = 0.6931471805599453;
inline constexpr double kLn10 = 2.302585092994046;

namespace detail {
// 1 / n for n = 0..31 (entry 0 unused), each the correctly rounded quotient.
inline constexpr std::array<double, 32> kReciprocal = [] {
  std::array<double, 32> r{};
  for (int n = 1; n < 32; ++n) r[std::size_t(n)] = 1.0 / n;
  return r;
}();
}  // namespace detail

// e^x for -700 <= x <= 700 (0 below): the Taylor series of e^(x / 1024), whose argument is
// small, squared ten times.
inline double Exp(double x) {
  if (x < -700.0) return 0.0;
  if (x > 700.0) throw std::out_of_range("exponent too large");
  const double y = x / 1024.0;
  double term = 1.0;
  double sum = 1.0;
  for (std::size_t n = 1; n <= 18; ++n) {
    term = term * y * detail::kReciprocal[n];
    sum += term;
  }
  for (int i = 0; i < 10; ++i) sum = sum * sum;
  return sum;
}

// ln x for a finite x > 0 (NaN otherwise): x = m 2^e with m in [1/sqrt 2, sqrt 2), and
// ln m = 2 atanh((m - 1) / (m + 1)) by its series, whose argument is at most 0.172.
inline double Log(double x) {
  if (!(x > 0.0) || !std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  int e = 0;
  double m = std::frexp(x, &e);  // exact
  if (m < 0.7071067811865476) {
    m = m * 2.0;
    e -= 1;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double power = s;
  double sum = 0.0;
  for (std::size_t k = 1; k <= 25; k += 2) {
    sum += power * detail::kReciprocal[k];
    power = power * s2;
  }
  return 2.0 * sum + double(e) * kLn2;
}

inline double Pow10(double exponent) { return Exp(exponent * kLn10); }
inline double Log10(double x) { return Log(x) / kLn10; }
// A power ratio in decibels and back.
inline double FromDb(double db) { return Pow10(db / 10.0); }
inline double ToDb(double ratio) { return 10.0 * Log10(ratio); }

// cos x for |x| < 1e9: x brought into [-pi, pi] by whole turns, then the Taylor series.
inline double Cos(double x) {
  const double turns = std::floor(x / (2.0 * kPi) + 0.5);
  const double r = x - turns * (2.0 * kPi);
  const double r2 = r * r;
  double term = 1.0;
  double sum = 1.0;
  for (std::size_t n = 2; n <= 30; n += 2) {
    term = -term * r2 * detail::kReciprocal[n - 1] * detail::kReciprocal[n];
    sum += term;
  }
  return sum;
}
inline double Sin(double x) { return Cos(x - 0.5 * kPi); }

}  // namespace orrimap::portable
