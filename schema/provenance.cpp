#include "schema/provenance.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace orrimap {

std::string UtcTimestamp() {
  using namespace std::chrono;
  return UtcTimestampOf(static_cast<double>(floor<seconds>(system_clock::now()).time_since_epoch().count()));
}

std::string UtcTimestampOf(double secondsSinceEpoch) {
  using namespace std::chrono;
  const sys_seconds now{seconds(static_cast<long long>(std::floor(secondsSinceEpoch)))};
  const sys_days day = floor<days>(now);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace orrimap
