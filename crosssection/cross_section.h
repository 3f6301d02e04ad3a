#pragma once
// The logic of the cross-section window: which record a step leads to, what the three fields
// show, and the plotted value of each point (normalised to the maximum).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orrimap {

class SpectrumDataSet;

enum class CrossSectionStep { PrevRecord, NextRecord, PrevSet, NextSet };

// The record a step leads to from `curRec`, or nothing when the step is refused (before the
// first record, past NRec, to a data set that does not exist). A current record outside
// 1..NRec (left over from an earlier, larger load) refuses every step.
std::optional<std::uint16_t> StepTarget(CrossSectionStep step, int curRec, int nrec, int nhts);

struct CrossSectionFields {
  int set = 0;     // (r - 1) div NHts + 1
  int height = 0;  // (r - 1) mod NHts + 1
  int record = 0;
  bool operator==(const CrossSectionFields&) const = default;
};
// With no heights (nothing allocated) set and height are 0.
CrossSectionFields FieldsOfRecord(int record, int nhts);

// Y of point p (1..256) of record r: the stored value (minus MinVal, rounded to single
// precision, when forceMinTo0) divided by MaxVal in extended precision. The divisor is MaxVal
// also when MinVal was subtracted. A difference beyond the single-precision range rounds to
// an infinity of its sign.
long double CrossSectionValue(const SpectrumDataSet& ds, int record, int point, bool forceMinTo0);
// The same of a value that is not the data set's own (a point of a record as the cleaning of the
// moments left it).
long double CrossSectionValueOf(const SpectrumDataSet& ds, float value, bool forceMinTo0);

// Y of a level among the values (the noise level of the spectral moments, say), as the points
// are plotted: minus MinVal when forceMinTo0, divided by MaxVal, in extended precision.
long double CrossSectionLevel(const SpectrumDataSet& ds, double level, bool forceMinTo0);

// The signal region of points left..right (numbered from 1; left after right when it wraps
// across the ends) along the frequency axis, from half a point before its first point to half
// a point after its last: one piece, or two when it wraps (from its first point to the right
// end, and from the left end to its last point).
struct FrequencySpan {
  double lower = 0.0;
  double upper = 0.0;
  bool operator==(const FrequencySpan&) const = default;
};
std::vector<FrequencySpan> RegionSpans(int leftPoint, int rightPoint);

// The vertical axis: 0..1 linear, 0.01..1 log10.
constexpr double kAxisMaximum = 1.0;
constexpr double kLinearAxisMinimum = 0.0;
constexpr double kLogAxisMinimum = 0.01;

// Where the chart draws a plotted value. The plot area clips the line, so only values that
// the axis cannot place are moved: on the log10 axis a value of 0 or below sits at the bottom
// edge, 0.01. Values far off the plot (infinities too) are pulled in to a band a hundred plot
// heights wide, which leaves the visible part of every line segment where it was (to well
// under a pixel) and keeps pixel coordinates finite. NaN stays NaN: a gap in the line.
double PlottedY(long double y, bool logAxis);

// Whether a record can be plotted: something is loaded, the record lies within 1..NRec and
// MaxVal is not 0 (with a maximum of 0 there is no normalised plot).
enum class PlotCheck { Ok, NothingLoaded, NoSuchRecord, ZeroMaximum };
PlotCheck CheckPlottable(const SpectrumDataSet& ds, int record);
// What the window shows instead of a plot; empty for Ok.
std::string PlotCheckMessage(PlotCheck check, int record, int nrec);

}  // namespace orrimap
