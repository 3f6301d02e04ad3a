#pragma once
// The logic of the cross-section window: which record a step leads to, what the three fields
// show, and the plotted value of each point (normalised to the maximum).
#include <cstdint>
#include <optional>

namespace orrimap {

class SpectrumDataSet;

enum class CrossSectionStep { PrevRecord, NextRecord, PrevSet, NextSet };

// The record a step leads to from `curRec`, or nothing when the step is refused (before the
// first record, past NRec, to a data set that does not exist).
std::optional<std::uint16_t> StepTarget(CrossSectionStep step, int curRec, int nrec, int nhts);

struct CrossSectionFields {
  int set = 0;     // (r - 1) div NHts + 1
  int height = 0;  // (r - 1) mod NHts + 1
  int record = 0;
};
CrossSectionFields FieldsOfRecord(int record, int nhts);

// Y of point p (1..256) of record r: the stored value (minus MinVal, rounded to single
// precision, when forceMinTo0) divided by MaxVal in extended precision. The divisor is MaxVal
// also when MinVal was subtracted.
long double CrossSectionValue(const SpectrumDataSet& ds, int record, int point, bool forceMinTo0);

// Whether a record can be plotted: something is loaded, the record lies within 1..NRec and
// MaxVal is not 0 (with a maximum of 0 there is no normalised plot).
enum class PlotCheck { Ok, NothingLoaded, NoSuchRecord, ZeroMaximum };
PlotCheck CheckPlottable(const SpectrumDataSet& ds, int record);

}  // namespace orrimap
