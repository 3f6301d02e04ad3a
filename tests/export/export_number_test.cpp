/*
 * Checks the text of a long double as the export writes it. A table of fixed values ties both the
 * fast formatter and the reference to known results; the fixture then compares the two with each
 * other on a great many values, where a mistake they shared would not show. Its tests aim at the
 * places where digits are hard to get right: rounding halves, the steps between powers of ten,
 * subnormals and the ends of the range.
 */
#include "export/export_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "tests/data_support/random.h"

namespace orrimap {
namespace {

using Limits = std::numeric_limits<long double>;

TEST(FormatExportNumber, WritesFourteenCharacters) {
  struct Case {
    const char* name;
    long double value;
    const char* field;  // the whole 15-character field: a space and the number
  };
  // The smallest long double, 3.64520E-4951, is that of the 80-bit format, so the table holds
  // where long double is that type. The exact half 1234565 tells the rounding rules apart: away
  // from zero gives 1.23457, to even would give 1.23456.
  const Case cases[] = {
      {"one", 1.0L, "  1.00000E+0000"},
      {"negative half", -0.5L, " -5.00000E-0001"},
      {"rounds the sixth digit", 12345.678L, "  1.23457E+0004"},
      {"zero", 0.0L, "  0.00000E+0000"},
      {"integer", 255.0L, "  2.55000E+0002"},
      {"small", 0.000123L, "  1.23000E-0004"},
      {"exact half rounds away from zero", 1234565.0L, "  1.23457E+0006"},
      {"negative exact half", -1234565.0L, " -1.23457E+0006"},
      {"positive infinity", Limits::infinity(), "           +Inf"},
      {"negative infinity", -Limits::infinity(), "           -Inf"},
      {"not a number", Limits::quiet_NaN(), "            Nan"},
      {"negative zero", -0.0L, " -0.00000E+0000"},
      {"rounds up into the next power of ten", 9.9999996L, "  1.00000E+0001"},
      {"float widened keeps its own digits", 0.1f, "  1.00000E-0001"},
      {"raw 1.5", 1.5L, "  1.50000E+0000"},
      {"largest long double", Limits::max(), "  1.18973E+4932"},
      {"smallest long double", Limits::denorm_min(), "  3.64520E-4951"},
      {"smallest float", std::numeric_limits<float>::denorm_min(), "  1.40130E-0045"},
      {"largest float", std::numeric_limits<float>::max(), "  3.40282E+0038"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(" " + FormatExportNumber(c.value), c.field);
    EXPECT_EQ(" " + FormatExportNumberReference(c.value), c.field);
    char raw[16];
    // The marks show how far the buffer form writes: 14 characters and no terminating zero, as
    // raw[14] must still be '#'.
    std::memset(raw, '#', sizeof raw);
    FormatExportNumber(c.value, raw);
    EXPECT_EQ(std::string(raw, 14), std::string(c.field + 1));
    EXPECT_EQ(raw[14], '#') << "wrote past 14 characters";
  }
}

// The fast formatter against the reference, value by value.
class FormatAgreement : public ::testing::Test {
 protected:
  void Check(long double v) {
    ++checked_;
    std::string fast = FormatExportNumber(v);
    std::string reference = FormatExportNumberReference(v);
    // Every difference is counted but only the first 20 are printed; TearDown fails the test on
    // the count.
    if (fast != reference && failures_++ < 20)
      ADD_FAILURE() << "value " << static_cast<double>(v) << " (" << std::hexfloat << v << std::defaultfloat
                    << "): fast '" << fast << "' reference '" << reference << "'";
  }
  void CheckWithNeighbours(long double v, int ulps) {
    long double below = v, above = v;
    Check(v);
    for (int i = 0; i < ulps; ++i) {
      // nextafter goes to the adjacent long double, so the steps stay right where the spacing
      // changes at a power of two.
      below = std::nextafter(below, -Limits::infinity());
      above = std::nextafter(above, Limits::infinity());
      Check(below);
      Check(above);
    }
  }
  void TearDown() override { EXPECT_EQ(failures_, 0) << "of " << checked_ << " values"; }

  // Each test gets a fresh fixture and so starts from the same seed: its values do not depend on
  // which other tests ran.
  test_support::Random rng_{20240601};
  long checked_ = 0;
  int failures_ = 0;
};

TEST_F(FormatAgreement, FloatsOfEveryBitPattern) {
  for (int i = 0; i < 600000; ++i) {
    // Any pattern may come up, so infinities, NaNs and subnormals are among the draws.
    auto f = std::bit_cast<float>(rng_.Bits32());
    Check(f);
    Check(-static_cast<long double>(f));
  }
}

TEST_F(FormatAgreement, QuotientsOfFloatsAsTheExportFormsThem) {
  // Drawing the exponent evenly gives small and large magnitudes the same chance; 1e-40 is a
  // subnormal float and 1e38 still fits.
  auto randomFloat = [&] { return static_cast<float>(std::pow(10.0, rng_.Uniform(-40.0, 38.0))); };
  for (int i = 0; i < 300000; ++i) {
    float v = randomFloat(), lo = randomFloat(), hi = randomFloat();
    long double divisor = static_cast<long double>(hi) - static_cast<long double>(lo);
    Check((static_cast<long double>(v) - static_cast<long double>(lo)) / divisor);
    Check(static_cast<long double>(v) / static_cast<long double>(hi));
    Check(static_cast<long double>(v) - static_cast<long double>(lo));
  }
  // Normalized values of one realistic data set: many share a small set of divisors.
  for (int i = 0; i < 200000; ++i)
    Check(static_cast<long double>(static_cast<float>(rng_.Uniform(0.0, 1000.0))) / 997.25L);
}

TEST_F(FormatAgreement, ValuesAtAndNextToRoundingHalves) {
  for (int i = 0; i < 40000; ++i) {
    long half = rng_.Between(100000, 999999) * 10 + 5;  // seven digits ending in 5: a half at the sixth
    const int e = static_cast<int>(rng_.Between(-30, 30));
    // The long double nearest the half, and its neighbours; exact where the half is representable.
    long double v = static_cast<long double>(half) * std::pow(10.0L, static_cast<long double>(e));
    // Three steps below the half and three above: just under 1234565 the text must be 1.23456,
    // from the half on 1.23457.
    CheckWithNeighbours(v, 3);
  }
  // 9999995 carries through all its digits to 1.00000E+0007, as 9999999 does without being a half;
  // 1000000 is itself a power of ten.
  for (long half : {1234565L, 1000005L, 9999995L, 1000000L, 9999999L}) {
    for (int e = -6; e <= 12; ++e)
      CheckWithNeighbours(half * std::pow(10.0L, static_cast<long double>(e)), 4);
  }
}

TEST_F(FormatAgreement, ValuesNextToPowersOfTen) {
  // The power for -4951 is smaller than half the smallest long double and rounds to 0, so its
  // neighbours are the smallest values on both sides of zero.
  for (int e = -4951; e <= 4932; ++e) {
    long double p = std::pow(10.0L, static_cast<long double>(e));
    CheckWithNeighbours(p, 2);
    CheckWithNeighbours(p * 0.9999995L, 2);  // rounds up into p, or stays below it
  }
  CheckWithNeighbours(9.9999996L, 3);
  CheckWithNeighbours(9.9999995L, 3);
}

TEST_F(FormatAgreement, ExtremeLongDoubles) {
  // Random significands across the whole exponent range, subnormals included.
  for (int i = 0; i < 200000; ++i) {
    // The top bit is set, so m lies in [0.5, 1) with all 64 bits of the significand in use.
    long double m = static_cast<long double>(rng_.Bits64() | (1ULL << 63)) / 18446744073709551616.0L;
    Check(std::ldexp(m, static_cast<int>(rng_.Between(-16445, 16383))));
  }
  CheckWithNeighbours(Limits::denorm_min(), 3);
  CheckWithNeighbours(Limits::min(), 3);
  // The first step up from the largest value is infinity and the others stay there, so the change
  // to +Inf is compared as well.
  CheckWithNeighbours(Limits::max(), 3);
  CheckWithNeighbours(static_cast<long double>(std::numeric_limits<float>::denorm_min()), 3);
  CheckWithNeighbours(static_cast<long double>(std::numeric_limits<double>::max()), 3);
  CheckWithNeighbours(static_cast<long double>(std::numeric_limits<double>::min()), 3);
  Check(Limits::infinity());
  Check(-Limits::infinity());
  Check(Limits::quiet_NaN());
  Check(-Limits::quiet_NaN());
  Check(0.0L);
  Check(-0.0L);
}

}  // namespace
}  // namespace orrimap
