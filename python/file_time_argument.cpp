/*
 * Turns the text of a time rule into a TimeRule, and a file with its rule into one count of
 * nanoseconds. Both rule functions share one parser and differ only in how they refuse "order".
 * Refusals become ValueError, while a system failure passes through untouched.
 */
#include "python/file_time_argument.h"

#include <pybind11/pybind11.h>

#include <limits>
#include <stdexcept>
#include <system_error>

#include "python/path_argument.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

[[noreturn]] void RefuseTimeOf(const std::string& path, const std::string& reason) {
  PyErr_SetObject(PyExc_ValueError, py::str("{}: {}").format(PathText(path), reason).ptr());
  throw py::error_already_set();
}

TimeRule RuleOtherThanOrder(const std::string& text, const char* orderRefusal) {
  TimeRule rule;
  try {
    rule = ParseTimeRule(text);
  } catch (const std::invalid_argument& e) {
    throw py::value_error(std::string("time: ") + e.what());
  }
  // FileTimeNanoseconds passes 0 as the file's place, so a rule that counts places must not get
  // past here.
  if (rule.source == TimeSource::kOrder) throw py::value_error(orderRefusal);
  return rule;
}

}  // namespace

TimeRule FileTimeRule(const std::string& text) {
  return RuleOtherThanOrder(
      text,
      "time='order' numbers the files of a campaign, and a file opened alone has no place among "
      "others: give time='mtime' or time='name:FORMAT' (open_mfdataset with combine='nested' keeps "
      "the files in the order of its list)");
}

TimeRule CampaignTimeRule(const std::string& text) {
  return RuleOtherThanOrder(
      text,
      "time='order' is no time of a file: give time='mtime' or time='name:FORMAT' (with "
      "combine='nested' the files keep the order of the list)");
}

std::int64_t FileTimeNanoseconds(const std::string& path, const TimeRule& rule) {
  UtcTime time;
  try {
    // std::system_error derives from std::runtime_error, so it is caught first; otherwise an
    // unreadable file would become a ValueError.
    time = ExactFileTime(path, 0, rule);
  } catch (const std::system_error&) {
    throw;  // OSError, with the system's reason
  } catch (const std::runtime_error& e) {
    RefuseTimeOf(path, e.what());
  }
  constexpr std::int64_t kBillion = 1'000'000'000;
  // 9223372036 whole seconds fit, less one to leave room for the nanoseconds: 9223372035 s and
  // 999999999 ns still fit, but 9223372036 s and 900000000 ns would overflow.
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / kBillion - 1;
  if (time.seconds > kMost || time.seconds < -kMost)
    RefuseTimeOf(path, "its time lies outside the years that datetime64[ns] holds (1678 to 2261)");
  return time.seconds * kBillion + time.nanoseconds;
}

}  // namespace orrimap::python
