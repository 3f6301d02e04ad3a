#pragma once
// The settings of the moments the viewer computes, as its dialog shows them and its settings
// keep them: MomentOptions and the unit of one point step, with the ranges the dialog offers (a
// kept value outside them is not used).
#include <string>

#include "moments/spectral_moments.h"

namespace orrimap {

struct ViewerMomentSettings {
  MomentOptions options;  // the defaults of MomentOptions until set: every cleaning step on
  std::string pointUnit;  // the unit of one point step ("m s-1"); empty: shift and width in points
  bool operator==(const ViewerMomentSettings&) const = default;
};

struct IntRange {
  int least = 0;
  int most = 0;
  bool Holds(int v) const { return v >= least && v <= most; }
};
inline constexpr IntRange kAveragesRange{1, 1000000};
inline constexpr IntRange kMinWidthRange{1, kPointsPerRecord};
inline constexpr IntRange kClutterRange{0, kMostClutter};
inline constexpr IntRange kMinNoisePointsRange{0, kPointsPerRecord};
inline constexpr IntRange kMaxPeaksRange{1, kMostPeaks};
// The point step: above 0, in steps of a millionth.
inline constexpr double kLeastPointStep = 1e-6;
inline constexpr double kMostPointStep = 1e6;
inline constexpr int kPointStepDecimals = 6;

}  // namespace orrimap
