/*
 * Compares the number texts and the decimal rounding with literal results, so any change in
 * digits, sign, separator or exponent width shows. FormatScientific5 writes a fixed five digits,
 * FormatGeneral15 writes up to fifteen and switches to an exponent for large and small values, and
 * RoundToSignificant returns the digits, exponent and sign without any layout. The locale test
 * changes a setting of the whole process, so it must put it back before it can fail.
 */
#include "data/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orrimap {
namespace {

TEST(FormatScientific5, WritesFiveSignificantDigitsAndTwoExponentDigits) {
  struct Case {
    const char* name;
    long double value;
    const char* text;
  };
  // The fifth digit is the last one kept. -123455 lies exactly halfway between -1.2345E+05 and
  // -1.2346E+05 and goes away from zero. 9.99996 rounds to 10.000, so the digits restart at 1.0000
  // and the exponent rises by one. The exponent has at least two digits and grows to three for
  // 1.0e300.
  const Case cases[] = {
      {"negative", -2.5L, "-2.5000E+00"},
      {"hundreds", 150.0L, "1.5000E+02"},
      {"zero", 0.0L, "0.0000E+00"},
      {"negative zero has no sign", -0.0L, "0.0000E+00"},
      {"start value of MinVal", 1.0e38f, "1.0000E+38"},
      {"start value of MaxVal", -1.0e38f, "-1.0000E+38"},
      {"small", 0.000123L, "1.2300E-04"},
      {"following 5 rounds up", 1.23455L, "1.2346E+00"},
      {"following 4 rounds down", 1.23454999L, "1.2345E+00"},
      {"negative halves round away from zero", -123455.0L, "-1.2346E+05"},
      {"carry into the next power of ten", 9.99996L, "1.0000E+01"},
      {"smallest float subnormal", std::numeric_limits<float>::denorm_min(), "1.4013E-45"},
      {"three exponent digits", 1.0e300L, "1.0000E+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatScientific5(c.value), c.text);
  }
}

TEST(FormatScientific5, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatScientific5(-2.5L, ','), "-2,5000E+00");
}

TEST(FormatScientific5, WritesInfinitiesAndNan) {
  // There are no digits to lay out here, so the result is a fixed word. A positive infinity
  // carries a plus sign, though finite positive values have none.
  EXPECT_EQ(FormatScientific5(std::numeric_limits<long double>::infinity()), "+Inf");
  EXPECT_EQ(FormatScientific5(-std::numeric_limits<long double>::infinity()), "-Inf");
  EXPECT_EQ(FormatScientific5(std::numeric_limits<long double>::quiet_NaN()), "Nan");
}

TEST(FormatGeneral15, WritesTheWidenedValueWithFifteenDigits) {
  struct Case {
    const char* name;
    double value;
    const char* text;
  };
  // Widening keeps the float's own error: 0.1f is 0.10000000149011611... as a double, and fifteen
  // significant digits of that end in 0116. Trailing zeros are dropped together with a bare
  // decimal point, hence "255" and "1E+20".
  const Case cases[] = {
      {"float 0.1 widened", static_cast<double>(0.1f), "0.100000001490116"},
      {"exact value", 2.5, "2.5"},
      {"integer", 255.0, "255"},
      {"negative", -1.5, "-1.5"},
      {"large goes scientific", 1.0e20, "1E+20"},
      {"small goes scientific", 1.5e-7, "1.5E-07"},
      {"float max", static_cast<double>(std::numeric_limits<float>::max()), "3.40282346638529E+38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatGeneral15(c.value), c.text);
  }
  EXPECT_EQ(FormatGeneral15(2.5, ','), "2,5");
  EXPECT_EQ(FormatGeneral15(std::numeric_limits<double>::infinity()), "+Inf");
  EXPECT_EQ(FormatGeneral15(std::numeric_limits<double>::quiet_NaN()), "Nan");
}

// A GUI toolkit sets the C locale from the environment; a locale with a decimal comma must
// not leak into the texts, whose separator is the caller's choice. scripts/test makes
// de_DE.UTF-8 where it is missing; without any of these the test fails rather than pass unseen.
TEST(NumberFormat, CLocaleDecimalCommaDoesNotLeakIntoTheTexts) {
  // POSIX's names, then Windows'.
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8",          "fr_FR.UTF-8",
                           "C.UTF-8",     "German_Germany.1252", "de-DE"};
  // With a null name setlocale only reports the current setting. The text is copied because later
  // setlocale calls may overwrite the buffer it points to.
  std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  for (const char* l : locales) {
    // setlocale returns null for a locale that is not installed, and the next name is tried. A
    // locale that is accepted but uses a point, such as C.UTF-8, does not end the search either.
    if (std::setlocale(LC_NUMERIC, l) && *std::localeconv()->decimal_point == ',') {
      comma = true;
      break;
    }
  }
  // All results are taken while the comma locale is active and checked only after it is restored.
  // ASSERT_TRUE leaves the test on failure, so asserting any earlier would leave the changed
  // locale to the tests that follow.
  const std::string general = FormatGeneral15(2.5);
  const std::string scientific = FormatScientific5(-2.5L);
  const DecimalDigits digits = RoundToSignificant(1234565.0L, 6);
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(comma) << "no locale with a decimal comma is installed; make one with "
                        "localedef -i de_DE -f UTF-8 de_DE.UTF-8 (Debian's locales package)";
  EXPECT_EQ(general, "2.5");
  EXPECT_EQ(scientific, "-2.5000E+00");
  EXPECT_EQ(digits.digits, "123457");
}

TEST(RoundToSignificant, RoundsHalvesAwayFromZeroOnTheExactValue) {
  struct Case {
    const char* name;
    long double value;
    int digits;
    const char* expectDigits;
    // Power of ten of the first digit: "123457" with exponent 6 reads as 1.23457E+6.
    int expectExponent;
  };
  // The neighbour just below 1234565 differs from it by less than a double can show, so rounding
  // by way of double would turn it into the exact half and give 123457. The extremes, 3.6452E-4951
  // and 1.18973E+4932, are those of the 80-bit long double, and the 25 digits of 0.1L show its
  // binary error; these rows hold only for that format.
  const Case cases[] = {
      {"exact half rounds up", 1234565.0L, 6, "123457", 6},
      {"just below the half", std::nextafter(1234565.0L, 0.0L), 6, "123456", 6},
      {"exact half of an even digit rounds up too", 1234545.0L, 6, "123455", 6},
      {"carry to the next power of ten", 9.9999996L, 6, "100000", 1},
      {"just below a power of ten stays", 9.999994L, 6, "999999", 0},
      {"one", 1.0L, 6, "100000", 0},
      {"zero", 0.0L, 4, "0000", 0},
      {"smallest long double", std::numeric_limits<long double>::denorm_min(), 6, "364520", -4951},
      {"largest long double", std::numeric_limits<long double>::max(), 6, "118973", 4932},
      {"many digits", 0.1L, 25, "1000000000000000000013553", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecimalDigits d = RoundToSignificant(c.value, c.digits);
    EXPECT_EQ(d.digits, c.expectDigits);
    EXPECT_EQ(d.exponent, c.expectExponent);
  }
  // The sign of negative zero is kept at this level, whereas FormatScientific5 writes -0.0 without
  // one.
  EXPECT_TRUE(RoundToSignificant(-0.0L, 6).negative);
  EXPECT_TRUE(RoundToSignificant(-3.0L, 6).negative);
  EXPECT_FALSE(RoundToSignificant(3.0L, 6).negative);
}

TEST(RoundToSignificant, RefusesValuesThatHaveNoDigits) {
  EXPECT_THROW(RoundToSignificant(std::numeric_limits<long double>::infinity(), 6), std::invalid_argument);
  EXPECT_THROW(RoundToSignificant(std::numeric_limits<long double>::quiet_NaN(), 6), std::invalid_argument);
  // At least one digit must be asked for, even when the value itself is finite.
  EXPECT_THROW(RoundToSignificant(1.0L, 0), std::invalid_argument);
}

}  // namespace
}  // namespace orrimap
