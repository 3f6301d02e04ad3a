#pragma once
// Who wrote a data set's file and when, for its history and source attributes.
#include <string>

namespace orrimap {

struct Provenance {
  std::string program;  // "orrimap-cli 1.02"
  std::string time;     // "2026-12-16T08:30:00Z"
};

// The present moment as the history attribute gives it, in UTC ("2026-12-16T08:30:00Z").
std::string UtcTimestamp();

// A time in seconds since 1970-01-01 00:00:00 UTC as UtcTimestamp gives it, to the second
// below.
std::string UtcTimestampOf(double seconds);

}  // namespace orrimap
