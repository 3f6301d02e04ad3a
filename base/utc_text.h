#pragma once
// A time in UTC as text: the one calendar conversion of every time the programs write, the
// campaign's labels and read-outs as well as the ISO 8601 times of a table's rows.
#include <cstdint>
#include <string>

namespace orrimap {

// A time to the nanosecond: whole seconds since 1970-01-01 00:00:00 UTC (before it: negative)
// and the nanoseconds past that second, 0 to 999,999,999.
struct UtcTime {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
  auto operator<=>(const UtcTime&) const = default;
};

// "2027-01-01 00:01:26": the date and the time to the second, `between` them (' ', or 'T' for
// ISO 8601).
std::string UtcDateTimeText(std::int64_t seconds, char between = ' ');

// ISO 8601 in UTC, "2027-01-01T00:01:26Z", with a fraction of a second only when there is one,
// in as few digits as give it exactly ("2027-01-01T00:01:26.25Z", "...26.000000001Z"), as
// pandas reads it (read_csv's parse_dates, to_datetime).
std::string IsoUtcText(UtcTime time);

}  // namespace orrimap
