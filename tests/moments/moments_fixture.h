#pragma once
// Records built from their values for the moments' tests, and a field-by-field comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "data/spectrum_record.h"
#include "moments/spectral_moments.h"

namespace orrimap::test_support {

inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Point p (1..256) holding value(p).
inline SpectrumRecord RecordOf(const std::function<double(int point)>& value) {
  SpectrumRecord r;
  for (int p = 1; p <= kPointsPerRecord; ++p) r[std::size_t(p - 1)] = static_cast<float>(value(p));
  return r;
}

// A Gaussian line of the given amplitude, centre (a point number, fractional) and standard
// deviation in points on a flat floor, around the periodic axis: the distance to the centre is
// taken the short way round.
inline SpectrumRecord GaussianLine(double floor, double amplitude, double centre, double sigma) {
  return RecordOf([=](int p) {
    const double d = std::remainder(p - centre, 256.0);
    return floor + amplitude * std::exp(-d * d / (2.0 * sigma * sigma));
  });
}

// Each number within `tolerance` x max(1, |want|) of its expected value, or NaN where NaN is
// expected; points, counts and flags exactly.
inline void ExpectMoments(const RecordMoments& got, const RecordMoments& want, double tolerance) {
  const auto near = [&](const char* name, double g, double w) {
    SCOPED_TRACE(name);
    if (std::isnan(w)) {
      EXPECT_TRUE(std::isnan(g)) << g;
    } else {
      EXPECT_NEAR(g, w, tolerance * std::max(1.0, std::fabs(w)));
    }
  };
  near("noise_level", got.noiseLevel, want.noiseLevel);
  near("noise_max", got.noiseMax, want.noiseMax);
  near("noise_std", got.noiseStd, want.noiseStd);
  EXPECT_EQ(got.noisePoints, want.noisePoints);
  EXPECT_EQ(got.peakPoint, want.peakPoint);
  EXPECT_EQ(got.leftPoint, want.leftPoint);
  EXPECT_EQ(got.rightPoint, want.rightPoint);
  EXPECT_EQ(got.signalPoints, want.signalPoints);
  near("signal_power", got.signalPower, want.signalPower);
  near("snr", got.snrDb, want.snrDb);
  near("doppler_shift", got.dopplerShift, want.dopplerShift);
  near("spectral_width", got.spectralWidth, want.spectralWidth);
  near("skewness", got.skewness, want.skewness);
  near("kurtosis", got.kurtosis, want.kurtosis);
  EXPECT_EQ(int(got.flags), int(want.flags));
}

inline bool SameBits(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  std::uint64_t x;
  std::uint64_t y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// True when every field agrees bit for bit (any NaN with any NaN).
inline bool SameMoments(const RecordMoments& a, const RecordMoments& b) {
  return SameBits(a.noiseLevel, b.noiseLevel) && SameBits(a.noiseMax, b.noiseMax) &&
         SameBits(a.noiseStd, b.noiseStd) && a.noisePoints == b.noisePoints && a.peakPoint == b.peakPoint &&
         a.leftPoint == b.leftPoint && a.rightPoint == b.rightPoint && a.signalPoints == b.signalPoints &&
         SameBits(a.signalPower, b.signalPower) && SameBits(a.snrDb, b.snrDb) &&
         SameBits(a.dopplerShift, b.dopplerShift) && SameBits(a.spectralWidth, b.spectralWidth) &&
         SameBits(a.skewness, b.skewness) && SameBits(a.kurtosis, b.kurtosis) && a.flags == b.flags;
}

}  // namespace orrimap::test_support
