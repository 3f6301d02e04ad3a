#pragma once
// Four records whose moments differ in what is defined, for the tests of what carries the
// moments of a data set (2 data sets x 2 heights):
//   1 a Gaussian line on a flat floor: every point and moment defined;
//   2 flat: no signal, so no point and no moment;
//   3 a line across the spectrum's ends: the region wraps;
//   4 a spike of one point on a floor holding a negative value: too narrow, so the points are
//     given but no moment.
#include <cmath>

#include "data/spectrum_record.h"

namespace orrimap::test_support {

inline constexpr int kMomentRecordCount = 4;

inline float MomentRecordValue(int record, int point) {
  const auto line = [point](double centre, double sigma) {
    const double d = std::remainder(point - centre, double(kPointsPerRecord));
    return 1.0 + 100.0 * std::exp(-d * d / (2.0 * sigma * sigma));
  };
  switch (record) {
    case 1:
      return static_cast<float>(line(100.3, 4.0));
    case 2:
      return 5.0f;
    case 3:
      return static_cast<float>(line(1.5, 3.0));
    default:
      return point == 50 ? 1000.0f : point == 200 ? -1.0f : 2.0f;
  }
}

}  // namespace orrimap::test_support
