#pragma once
// Records built from their values for the moments' tests, and a field-by-field comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "data/spectrum_record.h"
#include "moments/dataset_moments.h"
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

inline bool SamePeak(const PeakMoments& a, const PeakMoments& b) {
  return a.peakPoint == b.peakPoint && a.leftPoint == b.leftPoint && a.rightPoint == b.rightPoint &&
         a.signalPoints == b.signalPoints && SameBits(a.signalPower, b.signalPower) &&
         SameBits(a.snrDb, b.snrDb) && SameBits(a.dopplerShift, b.dopplerShift) &&
         SameBits(a.spectralWidth, b.spectralWidth) && SameBits(a.skewness, b.skewness) &&
         SameBits(a.kurtosis, b.kurtosis) && a.wrapsAround == b.wrapsAround;
}

// Where two data sets' moments first differ ("record 7", "record 7 peak 1", "record 7 cleaned"),
// field by field and bit for bit; empty when they agree. The cleaned records are compared when
// both hold them.
inline std::string FirstDifference(const DataSetMoments& a, const DataSetMoments& b) {
  if (a.records.size() != b.records.size()) return "the number of records";
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const std::string where = "record " + std::to_string(i + 1);
    const RecordMoments& x = a.records[i];
    const RecordMoments& y = b.records[i];
    if (!SameMoments(x, y) || x.peakCount != y.peakCount || x.echoPeak != y.echoPeak ||
        !SameBits(x.unfoldedShift, y.unfoldedShift))
      return where;
    const auto pa = a.PeaksOf(int(i + 1));
    const auto pb = b.PeaksOf(int(i + 1));
    for (std::size_t k = 0; k < pa.size(); ++k)
      if (!SamePeak(pa[k], pb[k])) return where + " peak " + std::to_string(k);
    if (!a.cleaned.empty() && !b.cleaned.empty()) {
      const CleanedRecord& ca = a.cleaned[i];
      const CleanedRecord& cb = b.cleaned[i];
      if (std::memcmp(ca.values.data(), cb.values.data(), sizeof ca.values) != 0 ||
          ca.replaced != cb.replaced)
        return where + " cleaned";
    }
  }
  return {};
}

}  // namespace orrimap::test_support
