#pragma once
// The files of a command set in time order by --time, before any is read: each file's time is
// found first (a look at its modification time or its name, nothing more), then the files are
// sorted, so that the batch works on them and prints them in that order.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "campaign/file_time.h"

namespace orrimap::cli {

struct FileInTime {
  std::string file;
  std::optional<UtcTime> time;  // none: the rule found no time (see failure)
  std::exception_ptr failure;   // why not, as ExactFileTime threw it
};

// The files with their times by `rule` (a file's position is its place in `files`), sorted by
// time, files of equal times in the order given. The files the rule finds no time for come
// last, in the order given, so that they do not break into the others' series.
std::vector<FileInTime> InTimeOrder(const std::vector<std::string>& files, const TimeRule& rule);

// The time as a table's cell shows it: the position for `order` ("3"), else ISO 8601 in UTC
// ("2027-01-01T00:01:26Z", a fraction only when there is one).
std::string TimeCellText(const UtcTime& time, TimeSource source);

}  // namespace orrimap::cli
