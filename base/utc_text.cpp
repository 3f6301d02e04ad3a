/*
 * Splits a count of seconds into date and time of day by chrono arithmetic alone; the ISO form
 * appends its fraction and 'Z' to that text.
 */
#include "base/utc_text.h"

#include <chrono>
#include <cstdio>

namespace orrimap {

std::string UtcDateTimeText(std::int64_t seconds, char between) {
  using namespace std::chrono;
  const sys_seconds t{std::chrono::seconds{seconds}};
  // Rounds down, not toward zero, so a time before 1970 still has a time of day from 0 up: -1
  // gives 1969-12-31 23:59:59.
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<std::chrono::seconds> hms{t - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u%c%02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), between,
                static_cast<long long>(hms.hours().count()), static_cast<long long>(hms.minutes().count()),
                static_cast<long long>(hms.seconds().count()));
  return text;
}

std::string IsoUtcText(UtcTime time) {
  std::string text = UtcDateTimeText(time.seconds, 'T');
  if (time.nanoseconds > 0) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%09d", static_cast<int>(time.nanoseconds));
    std::string digits = fraction;
    // Nanoseconds above 0 leave a nonzero digit to stop at: 250000000 gives ".250000000", then
    // ".25".
    digits.erase(digits.find_last_not_of('0') + 1);
    text += digits;
  }
  text += 'Z';
  return text;
}

}  // namespace orrimap
