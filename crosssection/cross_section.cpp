/*
 * Works out what the plot of a single record shows: which record a step leads to, its values
 * normalised by the data set's maximum, the spans of a marked region and the numbers handed to the
 * chart. CheckPlottable has to pass before values are asked for, since they are divided by the
 * maximum without a further test. The normalised values stay in long double until PlottedY limits
 * them to what an axis can take.
 */
#include "crosssection/cross_section.h"

#include <cmath>
#include <limits>

#include "data/spectrum_dataset.h"

namespace orrimap {

// Gives no target instead of stopping at the edge. With nhts 30, PrevSet from record 31 leads to
// 1, while from record 30 there is none.
std::optional<std::uint16_t> StepTarget(CrossSectionStep step, int curRec, int nrec, int nhts) {
  if (curRec < 1 || curRec > nrec || nhts < 1) return std::nullopt;
  int target = 0;
  switch (step) {
    case CrossSectionStep::PrevRecord:
      if (!(curRec > 1)) return std::nullopt;
      target = curRec - 1;
      break;
    case CrossSectionStep::NextRecord:
      if (!(curRec < nrec)) return std::nullopt;
      target = curRec + 1;
      break;
    case CrossSectionStep::PrevSet:
      if (!(curRec > nhts)) return std::nullopt;
      target = curRec - nhts;
      break;
    case CrossSectionStep::NextSet:
      if (!(curRec + nhts <= nrec)) return std::nullopt;
      target = curRec + nhts;
      break;
  }
  // Also catches a step outside the four cases, which leaves target at 0.
  if (target < 1 || target > nrec) return std::nullopt;
  return static_cast<std::uint16_t>(target);
}

CrossSectionFields FieldsOfRecord(int record, int nhts) {
  if (nhts < 1) return {0, 0, record};
  return {SetOfRecord(record, nhts), HeightOfRecord(record, nhts), record};
}

namespace {
// Rounds to single precision, to nearest. Beyond the largest float a plain cast is undefined:
// from FLT_MAX + half its last place up the result is an infinity, below that FLT_MAX.
float ToSingle(long double x) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // FLT_MAX is 2^128 - 2^104 and its last place 2^104, so the halfway point is 2^128 - 2^103. A
  // tie rounds to infinity, hence >= below.
  const long double overflowAt = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
  if (std::fabs(x) >= overflowAt)
    return x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  if (std::fabs(x) > kMax) return x > 0 ? kMax : -kMax;
  // NaN fails both comparisons above and arrives here, where the cast keeps it NaN.
  return static_cast<float>(x);
}
}  // namespace

long double CrossSectionValue(const SpectrumDataSet& ds, int record, int point, bool forceMinTo0) {
  return CrossSectionValueOf(ds, ds.Value(record, point), forceMinTo0);
}

long double CrossSectionValueOf(const SpectrumDataSet& ds, float v, bool forceMinTo0) {
  // Only the value is lowered by the minimum, not the divisor: with minimum 1 and maximum 9, a
  // value of 5 gives 4/9 and the maximum itself 8/9.
  if (forceMinTo0) v = ToSingle(static_cast<long double>(v) - ds.MinVal);
  return static_cast<long double>(v) / ds.MaxVal;
}

// Same scale as CrossSectionValueOf, but without the rounding to single precision.
long double CrossSectionLevel(const SpectrumDataSet& ds, double level, bool forceMinTo0) {
  long double v = level;
  if (forceMinTo0) v -= ds.MinVal;
  return v / ds.MaxVal;
}

// Each point covers half a unit to either side. A left point beyond the right one means a region
// across the ends, cut in two: 250 to 5 gives 121.5..128.5 and -127.5..-122.5.
std::vector<FrequencySpan> RegionSpans(int leftPoint, int rightPoint) {
  const double first = PointFrequency(leftPoint) - 0.5;
  const double last = PointFrequency(rightPoint) + 0.5;
  if (leftPoint <= rightPoint) return {{first, last}};
  return {{first, PointFrequency(kPointsPerRecord) + 0.5}, {PointFrequency(1) - 0.5, last}};
}

double PlottedY(long double y, bool logAxis) {
  // Tested first because NaN fails every comparison below and would slip past the limits.
  if (std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  if (logAxis) {
    // Two decades are shown; a hundred plot heights above the top is 10^200.
    if (y <= kLogAxisMinimum) return kLogAxisMinimum;
    if (y > 1.0e200L) return 1.0e200;
    return static_cast<double>(y);
  }
  constexpr long double kFar = 100.0L;
  if (y > kFar) return static_cast<double>(kFar);
  if (y < -kFar) return static_cast<double>(-kFar);
  return static_cast<double>(y);
}

PlotCheck CheckPlottable(const SpectrumDataSet& ds, int record) {
  if (!ds.IsLoaded()) return PlotCheck::NothingLoaded;
  if (record < 1 || record > ds.NRec) return PlotCheck::NoSuchRecord;
  // The maximum is the divisor of every plotted value.
  if (ds.MaxVal == 0.0f) return PlotCheck::ZeroMaximum;
  return PlotCheck::Ok;
}

std::string PlotCheckMessage(PlotCheck check, int record, int nrec) {
  switch (check) {
    case PlotCheck::Ok:
      return {};
    case PlotCheck::NothingLoaded:
      return "No data loaded.";
    case PlotCheck::NoSuchRecord:
      return "No record " + std::to_string(record) + ": the data holds records 1.." + std::to_string(nrec) +
             ".";
    case PlotCheck::ZeroMaximum:
      return "No normalised plot: the maximum is 0.";
  }
  return {};
}

}  // namespace orrimap
