/*
 * Floors the clock, and a given time alike, to whole seconds before writing it, so times before
 * 1970 also go down: -0.5 gives 1969-12-31T23:59:59Z.
 */
#include "schema/provenance.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "base/utc_text.h"

namespace orrimap {

std::string UtcTimestamp() {
  using namespace std::chrono;
  return UtcTimestampOf(static_cast<double>(floor<seconds>(system_clock::now()).time_since_epoch().count()));
}

std::string UtcTimestampOf(double secondsSinceEpoch) {
  return UtcDateTimeText(static_cast<std::int64_t>(std::floor(secondsSinceEpoch)), 'T') + "Z";
}

}  // namespace orrimap
