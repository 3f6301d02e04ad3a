#include "crosssection/cross_section.h"

#include "data/spectrum_dataset.h"

namespace orrimap {

std::optional<std::uint16_t> StepTarget(CrossSectionStep step, int curRec, int nrec, int nhts) {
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
  if (target < 1 || target > nrec) return std::nullopt;
  return static_cast<std::uint16_t>(target);
}

CrossSectionFields FieldsOfRecord(int record, int nhts) {
  return {SetOfRecord(record, nhts), HeightOfRecord(record, nhts), record};
}

long double CrossSectionValue(const SpectrumDataSet& ds, int record, int point, bool forceMinTo0) {
  float v = ds.Value(record, point);
  if (forceMinTo0) v = static_cast<float>(static_cast<long double>(v) - ds.MinVal);
  return static_cast<long double>(v) / ds.MaxVal;
}

PlotCheck CheckPlottable(const SpectrumDataSet& ds, int record) {
  if (!ds.IsLoaded()) return PlotCheck::NothingLoaded;
  if (record < 1 || record > ds.NRec) return PlotCheck::NoSuchRecord;
  if (ds.MaxVal == 0.0f) return PlotCheck::ZeroMaximum;
  return PlotCheck::Ok;
}

}  // namespace orrimap
