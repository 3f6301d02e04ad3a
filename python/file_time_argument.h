#pragma once
// The time of one file for the xarray backend, by the rule of orrimap-cli's --time
// (campaign/file_time.h): its modification time or a time written in its name, in UTC, to the
// nanosecond, as numpy's datetime64[ns] counts it.
#include <cstdint>
#include <string>

#include "campaign/file_time.h"

namespace orrimap::python {

// "mtime" or "name:FORMAT"; ValueError with the reason for any other text. "order" is refused
// too: it numbers the files of a campaign, and a file opened alone has no place among others.
TimeRule FileTimeRule(const std::string& text);

// The same for the files of open_campaign, where "order" is refused as no time of a file: the
// list's order is kept without it.
TimeRule CampaignTimeRule(const std::string& text);

// The nanoseconds since 1970-01-01 00:00:00 UTC of `path` by `rule`. ValueError naming the file
// when its name holds no time of the pattern, or when the time lies outside datetime64[ns]
// (1678 to 2261); OSError when its modification time cannot be read.
std::int64_t FileTimeNanoseconds(const std::string& path, const TimeRule& rule);

}  // namespace orrimap::python
