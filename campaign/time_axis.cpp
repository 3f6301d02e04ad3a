#include "campaign/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/utc_text.h"

namespace orrimap {

double MedianInterval(const std::vector<double>& times) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < times.size(); ++i)
    if (times[i] > times[i - 1]) steps.push_back(times[i] - times[i - 1]);
  if (steps.empty()) return 1.0;
  const std::size_t mid = steps.size() / 2;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(mid), steps.end());
  const double upper = steps[mid];
  if (steps.size() % 2 == 1) return upper;
  const double lower = *std::max_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lower + upper) / 2;
}

std::vector<TimeSpan> ColumnSpans(const std::vector<double>& times) {
  const double median = MedianInterval(times);
  std::vector<TimeSpan> spans(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double start = times[i];
    double end = start + median;
    if (i + 1 < times.size() && times[i + 1] - start <= kGapIntervals * median) end = times[i + 1];
    spans[i] = {start, end};
  }
  return spans;
}

int ColumnAtTime(const std::vector<TimeSpan>& spans, double t) {
  // The last span that starts at or before t (an empty one before it gives way).
  const auto after = std::upper_bound(spans.begin(), spans.end(), t,
                                      [](double v, const TimeSpan& s) { return v < s.start; });
  if (after == spans.begin()) return -1;
  const auto it = after - 1;
  return t < it->end ? static_cast<int>(it - spans.begin()) : -1;
}

std::vector<int> ColumnsOfBins(const std::vector<TimeSpan>& spans, double start, double end, int bins) {
  std::vector<int> out(static_cast<std::size_t>(std::max(bins, 0)), -1);
  const double width = (end - start) / bins;
  for (int b = 0; b < bins; ++b)
    out[static_cast<std::size_t>(b)] = ColumnAtTime(spans, start + (b + 0.5) * width);
  return out;
}

std::string TimeLabelFormat(double seconds) {
  constexpr double kDay = 86400;
  if (seconds <= 20 * 60) return "HH:mm:ss";
  if (seconds <= kDay) return "HH:mm";
  if (seconds <= 7 * kDay) return "yyyy-MM-dd\nHH:mm";
  return "yyyy-MM-dd";
}

std::string UtcText(double time) { return UtcDateTimeText(static_cast<std::int64_t>(std::floor(time))); }

std::string TimeSpanText(double first, double last) {
  return UtcText(first) + " - " + UtcText(last) + " UTC";
}

}  // namespace orrimap
