#pragma once
// Loaded data sets built in memory for the scaling tests, and a cell-by-cell comparison of
// the fast pass with the reference steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "map/intensity_scaling.h"

namespace orrimap::testing {

struct Stats {
  float min = 0, second = 0, max = 0;
};

// The statistics a load works out: minimum, maximum, and the smallest value above the minimum
// and below kNoSecondMin (1.0e38), or kNoSecondMin when there is none.
inline Stats StatsOf(const std::vector<float>& values) {
  Stats s{values.at(0), kNoSecondMin, values.at(0)};
  for (float v : values) {
    if (v < s.min) s.min = v;
    if (v > s.max) s.max = v;
  }
  for (float v : values)
    if (v > s.min && v < kNoSecondMin && v < s.second) s.second = v;
  return s;
}

// A loaded data set whose cells hold `values` in order (at most 900 x 256), the remaining
// cells repeating the first value. NHts is 15 where the count allows.
inline void FillDataSet(SpectrumDataSet& ds, const std::vector<float>& values, Stats stats) {
  const int needed = static_cast<int>((values.size() + kPointsPerRecord - 1) / kPointsPerRecord);
  int nhts = 50;
  if (needed % 15 == 0 && needed / 15 <= kMaxSets)
    nhts = 15;
  else if (needed <= kMaxSets)
    nhts = 1;
  const int nsets = (needed + nhts - 1) / nhts;
  RecordedMessages messages;
  ASSERT_TRUE(ds.AllocateRecords(nsets, nhts, messages)) << "cannot hold " << values.size();
  const int nrec = ds.NRec;
  for (int r = 1; r <= nrec; ++r) {
    for (int p = 1; p <= kPointsPerRecord; ++p) {
      const std::size_t i =
          static_cast<std::size_t>(r - 1) * kPointsPerRecord + static_cast<std::size_t>(p - 1);
      ds.Record(r)[static_cast<std::size_t>(p - 1)] = i < values.size() ? values[i] : values[0];
    }
  }
  ds.MinVal = stats.min;
  ds.SecondMinVal = stats.second;
  ds.MaxVal = stats.max;
  ds.FileName = "memory.dat";
}

inline const char* ModeName(bool logScale, bool forceMinTo0) {
  if (logScale) return forceMinTo0 ? "Log10, checked" : "Log10, unchecked";
  return forceMinTo0 ? "Linear, checked" : "Linear, unchecked";
}

// Every cell of the fast pass equals the reference; reports the first few that do not.
inline void ExpectSameAsReference(const SpectrumDataSet& ds, const DisplayOptions& options,
                                  const std::vector<std::uint8_t>& fast) {
  const ScalingParams p =
      MakeScalingParams(ds.MinVal, ds.MaxVal, ds.SecondMinVal, options.logScale, options.forceMinTo0);
  ASSERT_EQ(fast.size(), static_cast<std::size_t>(ds.NRec) * kPointsPerRecord);
  int mismatches = 0;
  std::ostringstream first;
  first.precision(9);
  for (int r = 1; r <= ds.NRec; ++r) {
    for (int pt = 1; pt <= kPointsPerRecord; ++pt) {
      const float v = ds.Value(r, pt);
      const int want = PaletteIndexReference(v, p);
      const int got =
          fast[static_cast<std::size_t>(r - 1) * kPointsPerRecord + static_cast<std::size_t>(pt - 1)];
      if (got != want && ++mismatches <= 5)
        first << " [record " << r << " point " << pt << " value " << v << ": " << got << " not " << want
              << "]";
    }
  }
  EXPECT_EQ(mismatches, 0) << ModeName(options.logScale, options.forceMinTo0) << ", MinVal " << ds.MinVal
                           << ", SecondMinVal " << ds.SecondMinVal << ", MaxVal " << ds.MaxVal << ":"
                           << first.str();
}

// Both forms of the pass are checked: the one the viewer uses, and the portable one.
inline void ExpectSameAsReference(const SpectrumDataSet& ds, const DisplayOptions& options) {
  for (const bool portable : {false, true}) {
    SCOPED_TRACE(portable ? "portable form" : "viewer's form");
    ExpectSameAsReference(
        ds, options,
        portable ? detail::ComputePaletteIndicesPortable(ds, options) : ComputePaletteIndices(ds, options));
  }
}

}  // namespace orrimap::testing
