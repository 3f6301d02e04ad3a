#pragma once
// Where each file's column lies along the time axis of a section. A column reaches from its
// file's time to the next file's; a gap longer than three times the median interval between the
// files is not stretched over: the column before it is as wide as the median interval, and the
// rest of the gap stays blank. The last column is as wide as the median interval too.
#include <string>
#include <vector>

namespace orrimap {

struct TimeSpan {
  double start = 0;
  double end = 0;  // the span holds start <= t < end
};

// How many median intervals a gap between two files may last before it is left blank.
constexpr double kGapIntervals = 3.0;

// The median of the intervals between successive times (sorted ascending) that are above 0; 1
// (a second, or one position) when there are none.
double MedianInterval(const std::vector<double>& times);

// Each time's column span, for times sorted ascending (files of equal times: the earlier ones
// get an empty span, the last of them the column).
std::vector<TimeSpan> ColumnSpans(const std::vector<double>& times);

// The column whose span holds `t`, or -1 (a gap, or outside every span). Spans as ColumnSpans
// gives them.
int ColumnAtTime(const std::vector<TimeSpan>& spans, double t);

// The column shown in each of `bins` equal bins of [start, end): the one holding the bin's
// centre, or -1. The drawing's grid is this, one bin per pixel or finer.
std::vector<int> ColumnsOfBins(const std::vector<TimeSpan>& spans, double start, double end, int bins);

// How the time axis labels its ticks, from the span shown and the step between two ticks, so
// that no two neighbouring labels read the same at any span: the date where the span is longer
// than a day or the ticks are whole days apart; the time of day to the minute, unless the span is
// over a week and the ticks whole days apart; the seconds where the span is 20 minutes or less or
// the ticks are not whole minutes apart; and a fraction of a second in as many digits as the step
// needs (0.2 s: one, 0.05 s: two, at most nine).
struct TimeLabelStyle {
  bool date = false;
  bool timeOfDay = true;
  bool seconds = false;
  int digits = 0;
  bool operator==(const TimeLabelStyle&) const = default;
};
TimeLabelStyle TimeLabelStyleOf(double span, double step);

// A tick's label in UTC: "2024-01-15\n10:30", "10:30:05", "10:30:05.25". The time is rounded to
// the last digit shown, so that 0.29999999 reads .3.
std::string TimeTickLabel(double time, const TimeLabelStyle& style);

// The step `step` seconds between ticks becomes on the time axis near the time `at`: a step of
// 2.5 times a power of ten up to 2.5 s becomes 2 times it (labels on round numbers, in fewer
// digits); and no step is finer than a nanosecond, nor than eight times the resolution of a
// double near `at`, so that neighbouring ticks stay apart (near 2024: a microsecond).
double TimeTickStep(double step, double at);

// A time as "2024-01-15 10:30:00" (UTC), to the second.
std::string UtcText(double time);

// "2024-01-15 00:00:00 - 2024-01-15 23:55:00 UTC": the time span of a section's title.
std::string TimeSpanText(double first, double last);

}  // namespace orrimap
