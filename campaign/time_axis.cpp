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
  // Puts the upper middle in place with nothing greater before it, so for an even count the lower
  // middle is the largest of the first half: steps 5, 5, 10, 60 give 10 and 5, hence 7.5.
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
    // Times 0, 300, 600, 3600 have the median 300 and the limit 900: the column at 600 ends at
    // 900, and 900 to 3600 stays blank.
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

namespace {

constexpr double kMinute = 60;
constexpr double kDay = 86400;
constexpr int kMostDigits = 9;

// Whether `step` is a whole multiple of `unit` (within the rounding of the ticker's arithmetic).
bool WholeMultiple(double step, double unit) {
  const double n = step / unit;
  return n >= 1 - 1e-9 && std::abs(n - std::round(n)) <= 1e-6 * n;
}

double PowerOfTen(int n) { return std::pow(10.0, n); }

}  // namespace

TimeLabelStyle TimeLabelStyleOf(double span, double step) {
  TimeLabelStyle style;
  const bool wholeDays = WholeMultiple(step, kDay);
  style.date = span > kDay || wholeDays;
  style.timeOfDay = !(span > 7 * kDay && wholeDays);
  style.seconds = style.timeOfDay && (span <= 20 * kMinute || !WholeMultiple(step, kMinute));
  if (style.seconds)
    while (style.digits < kMostDigits && !WholeMultiple(step, PowerOfTen(-style.digits))) ++style.digits;
  return style;
}

std::string TimeTickLabel(double time, const TimeLabelStyle& style) {
  // The whole seconds and the fraction apart: time - floor(time) is exact, and the fraction's
  // digits then come from a number below one, whatever the time's size.
  double whole = std::floor(time);
  const auto scale = static_cast<std::int64_t>(PowerOfTen(style.digits));
  auto fraction = static_cast<std::int64_t>(std::llround((time - whole) * static_cast<double>(scale)));
  if (fraction >= scale) {
    whole += 1;
    fraction -= scale;
  }
  const std::string text = UtcDateTimeText(static_cast<std::int64_t>(whole));  // "2024-01-15 10:30:05"
  std::string label;
  if (style.date) label = text.substr(0, 10);
  if (style.timeOfDay) {
    if (!label.empty()) label += '\n';
    label += text.substr(11, style.seconds ? 8 : 5);
  }
  if (style.digits > 0) {
    std::string digits = std::to_string(fraction);
    label += '.' + std::string(static_cast<std::size_t>(style.digits) - digits.size(), '0') + digits;
  }
  return label;
}

double TimeTickStep(double step, double at) {
  // 2.5 x 10^k (k <= 0), as the tickers' tidy steps have it, becomes 2 x 10^k.
  for (int k = 0; k >= -kMostDigits; --k)
    if (std::abs(step - 2.5 * PowerOfTen(k)) <= 1e-9 * step) step = 2 * PowerOfTen(k);
  const double finest =
      std::max(PowerOfTen(-kMostDigits), 8 * (std::nextafter(std::abs(at), INFINITY) - std::abs(at)));
  if (step >= finest) return step;
  // The next step of 1, 2 or 5 times a power of ten at or above the finest.
  const double magnitude = PowerOfTen(static_cast<int>(std::floor(std::log10(finest))));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * magnitude >= finest) return m * magnitude;
  return 10 * magnitude;
}

std::string UtcText(double time) { return UtcDateTimeText(static_cast<std::int64_t>(std::floor(time))); }

std::string TimeSpanText(double first, double last) {
  return UtcText(first) + " - " + UtcText(last) + " UTC";
}

}  // namespace orrimap
