/*
 * Writes each time of one table in two ways and compares the texts: IsoUtcText with the fraction
 * and a Z, UtcDateTimeText from the whole seconds alone, which drops the fraction.
 */
#include "base/utc_text.h"

#include <gtest/gtest.h>

namespace orrimap {
namespace {

TEST(UtcText, WritesTheCalendarAndAFractionOnlyWhereThereIsOne) {
  struct Case {
    const char* name;
    UtcTime time;
    const char* iso;
    const char* plain;  // UtcDateTimeText with its default space
  };
  // The nanoseconds count forward from the second, also before 1970: {-1, 500000000} is -0.5 s,
  // hence 23:59:59.5. Trailing zeros of the fraction are cut, so 250000000 gives .25 while 1 needs
  // nine digits.
  const Case cases[] = {
      {"the epoch", {0, 0}, "1970-01-01T00:00:00Z", "1970-01-01 00:00:00"},
      {"a campaign day's second file", {1798761686, 0}, "2027-01-01T00:01:26Z", "2027-01-01 00:01:26"},
      {"a quarter second", {1798761686, 250000000}, "2027-01-01T00:01:26.25Z", "2027-01-01 00:01:26"},
      {"one nanosecond: all nine digits",
       {1798761686, 1},
       "2027-01-01T00:01:26.000000001Z",
       "2027-01-01 00:01:26"},
      {"the last nanosecond of a day",
       {1798847999, 999999999},
       "2027-01-01T23:59:59.999999999Z",
       "2027-01-01 23:59:59"},
      {"a leap day", {1709164800, 0}, "2024-02-29T00:00:00Z", "2024-02-29 00:00:00"},
      {"before 1970: the second counts down from the next",
       {-1, 500000000},
       "1969-12-31T23:59:59.5Z",
       "1969-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsoUtcText(c.time), c.iso);
    EXPECT_EQ(UtcDateTimeText(c.time.seconds), c.plain);
  }
  EXPECT_EQ(UtcDateTimeText(1798761686, 'T'), "2027-01-01T00:01:26");
}

}  // namespace
}  // namespace orrimap
