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

// The date-time format (Qt's QDateTime::toString letters) of the time axis' labels for a span of
// `seconds`: the date where days change, the seconds only for spans of minutes.
std::string TimeLabelFormat(double seconds);

// A time as "2024-01-15 10:30:00" (UTC), to the second.
std::string UtcText(double time);

// "2024-01-15 00:00:00 - 2024-01-15 23:55:00 UTC": the time span of a section's title.
std::string TimeSpanText(double first, double last);

}  // namespace orrimap
