/*
 * Looks up every file's time before sorting, keeping a failed lookup as an exception in its entry
 * so that one bad file doesn't stop the others.
 */
#include "cli/files_in_time.h"

#include <algorithm>

namespace orrimap::cli {

std::vector<FileInTime> InTimeOrder(const std::vector<std::string>& files, const TimeRule& rule) {
  std::vector<FileInTime> timed;
  timed.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileInTime entry{files[i], std::nullopt, nullptr};
    try {
      entry.time = ExactFileTime(files[i], i, rule);
    } catch (...) {
      entry.failure = std::current_exception();
    }
    timed.push_back(std::move(entry));
  }
  std::stable_sort(timed.begin(), timed.end(), [](const FileInTime& a, const FileInTime& b) {
    // Two entries without a time compare false both ways, hence as equal, and the stable sort
    // keeps their given order.
    if (!a.time || !b.time) return a.time && !b.time;  // those without a time after the others
    return *a.time < *b.time;
  });
  return timed;
}

std::string TimeCellText(const UtcTime& time, TimeSource source) {
  if (source == TimeSource::kOrder) return std::to_string(time.seconds);
  return IsoUtcText(time);
}

}  // namespace orrimap::cli
