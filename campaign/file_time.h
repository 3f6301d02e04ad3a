#pragma once
// The time of a file, one rule for every command and window that sets files along a time axis:
// the file's modification time, its position among the files, or a date and time written in
// its name. Times are seconds since 1970-01-01 00:00:00 UTC (a position counts as seconds too,
// 1 for the first file); nothing here knows a local time zone.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utc_text.h"

namespace orrimap {

enum class TimeSource { kModified, kOrder, kName };

struct TimeRule {
  TimeSource source = TimeSource::kModified;
  // kName: a strftime pattern (as strftime writes it) found somewhere in the file's name,
  // without its folder. %Y (four digits), %y (two: 1969-2068 as POSIX reads them), %m, %d, %H,
  // %M, %S (two each), %j (the day of the year, three) and %% are understood; every other
  // character stands for itself. A field the pattern leaves out is that of 1970-01-01 00:00:00.
  std::string pattern;
  bool operator==(const TimeRule&) const = default;
};

// "mtime", "order" or "name:FORMAT". Throws std::invalid_argument with the reason ("an
// unknown conversion %b in name:...") for any other text, an empty FORMAT, or a conversion not
// understood.
TimeRule ParseTimeRule(std::string_view text);

// The time `pattern` (as TimeRule::pattern) reads in `name`, at the first place in it where the
// pattern matches and makes a real date and time; none when there is no such place (a month 13,
// a 30 February and the like are no match).
std::optional<double> TimeInName(std::string_view name, std::string_view pattern);

// The time of the file `file` at `position` (from 0) of the files. kModified reads the file's
// modification time (with its fraction of a second) and throws std::system_error with the
// system's reason when it cannot; kName throws std::runtime_error ("the name does not hold a
// time of the form %Y%m%d_%H%M%S") when its name does not match; kOrder is position + 1.
double FileTime(const std::string& file, std::size_t position, const TimeRule& rule);

// The time FileTime finds, exact: a modification time to the nanosecond the file system keeps
// (MinGW's library: to the second), a name's to the second, a position as whole seconds. Throws
// as FileTime throws.
UtcTime ExactFileTime(const std::string& file, std::size_t position, const TimeRule& rule);

// A file set on the time axis.
struct TimedFile {
  std::string file;
  double time = 0;
};

// Sorts by time; files of equal times keep their order.
void SortByTime(std::vector<TimedFile>& files);

}  // namespace orrimap
