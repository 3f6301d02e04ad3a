// The moments of hand-made records against numbers worked out by hand (or, for the oracle,
// published), through both the fast form and the reference.
#include "moments/spectral_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "moments/moments_fixture.h"

namespace orrimap {
namespace {

using test_support::ExpectMoments;
using test_support::GaussianLine;
using test_support::kUndefined;
using test_support::RecordOf;

// The sample spectrum of Hildebrand and Sekhon's noise estimate as a radar toolkit tests it:
// 27 noise points, a line of five points at 18..22.
const std::vector<double> kHsSample{11.089, 10.386,  11.081,  9.696,   9.21,    11.103,  9.425, 10.222,
                                    8.393,  11.67,   9.632,   10.096,  9.807,   10.374,  8.065, 8.682,
                                    10.164, 320.206, 480.898, 640.818, 490.483, 318.578, 9.682, 10.035,
                                    9.134,  8.554,   9.274,   9.463,   9.501,   10.036,  9.211, 8.265};

// Records of 1.0 with the given points changed.
SpectrumRecord FloorWith(double floor, const std::vector<std::pair<int, double>>& points) {
  return RecordOf([&](int p) {
    for (const auto& [point, value] : points)
      if (point == p) return value;
    return floor;
  });
}

// A faint line of six points on a floor of 1: all noise to the test of single spectra, a
// signal of three points to that of eight averaged.
const SpectrumRecord kFaintLine =
    FloorWith(1.0, {{100, 3}, {101, 5}, {102, 9}, {103, 12}, {104, 7}, {105, 4}});
// A floor of 10 with one value of -10 and a strong line of five points at 50..54.
const SpectrumRecord kWithNegative =
    FloorWith(10.0, {{200, -10}, {50, 1000}, {51, 1e4}, {52, 1e5}, {53, 1e4}, {54, 1000}});
const SpectrumRecord kSpike = FloorWith(2.0, {{77, 1000}});

struct Case {
  const char* name;
  SpectrumRecord values;
  MomentOptions options;
  RecordMoments want;
  double tolerance;
};

TEST(SpectralMoments, HandWorkedRecords) {
  const std::vector<Case> cases{
      {"sample repeated eight times: 27 noise points in 32, the first line at 18..22",
       RecordOf([](int p) { return float(kHsSample[std::size_t((p - 1) % 32)]); }),
       {},
       {.noiseLevel = 9.712963,
        .noiseMax = 11.67,
        .noiseStd = 0.8910053,
        .noisePoints = 216,
        .peakPoint = 20,
        .leftPoint = 18,
        .rightPoint = 22,
        .signalPoints = 5,
        .signalPower = 2202.418,
        .snrDb = -0.5269191,
        .dopplerShift = -107.9971263,
        .spectralWidth = 1.247835,
        .skewness = -0.0077124,
        .kurtosis = 2.0341213,
        .flags = 0},
       5e-7},
      {"faint line, single spectra: all noise",
       kFaintLine,
       {.averages = 1},
       {.noiseLevel = 290.0 / 256,
        .noiseMax = 12,
        .noiseStd = 0.9792463121420218,
        .noisePoints = 256,
        .signalPoints = 0,
        .signalPower = kUndefined,
        .snrDb = kUndefined,
        .dopplerShift = kUndefined,
        .spectralWidth = kUndefined,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = kNoSignal},
       1e-12},
      {"faint line, eight spectra averaged: a signal at 102..104",
       kFaintLine,
       {.averages = 8},
       {.noiseLevel = 262.0 / 253,
        .noiseMax = 5,
        .noiseStd = 0.33668837057781587,
        .noisePoints = 253,
        .peakPoint = 103,
        .leftPoint = 102,
        .rightPoint = 104,
        .signalPoints = 3,
        .signalPower = 24.893280632411066,
        .snrDb = -10.273386003310701,
        .dopplerShift = -25.080342966020957,
        .spectralWidth = 0.7436986753941476,
        .skewness = 0.13003109963881304,
        .kurtosis = 1.81516138509649,
        .flags = 0},
       1e-12},
      {"flat",
       RecordOf([](int) { return 5.0; }),
       {},
       {.noiseLevel = 5,
        .noiseMax = 5,
        .noiseStd = 0,
        .noisePoints = 256,
        .signalPoints = 0,
        .signalPower = kUndefined,
        .snrDb = kUndefined,
        .dopplerShift = kUndefined,
        .spectralWidth = kUndefined,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = kNoSignal},
       0},
      // Every k passes with equality (0 <= 0): all of it is noise, of level 0.
      {"all zero",
       RecordOf([](int) { return 0.0; }),
       {},
       {.noiseLevel = 0,
        .noiseMax = 0,
        .noiseStd = 0,
        .noisePoints = 256,
        .signalPoints = 0,
        .signalPower = kUndefined,
        .snrDb = kUndefined,
        .dopplerShift = kUndefined,
        .spectralWidth = kUndefined,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = kNoSignal | kNoiseNotPositive},
       0},
      {"one spike: too narrow for three points",
       kSpike,
       {},
       {.noiseLevel = 2,
        .noiseMax = 2,
        .noiseStd = 0,
        .noisePoints = 255,
        .peakPoint = 77,
        .leftPoint = 77,
        .rightPoint = 77,
        .signalPoints = 1,
        .signalPower = kUndefined,
        .snrDb = kUndefined,
        .dopplerShift = kUndefined,
        .spectralWidth = kUndefined,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = kTooNarrow},
       0},
      {"one spike, one point wide enough: width 0, no skewness or kurtosis",
       kSpike,
       {.minWidth = 1},
       {.noiseLevel = 2,
        .noiseMax = 2,
        .noiseStd = 0,
        .noisePoints = 255,
        .peakPoint = 77,
        .leftPoint = 77,
        .rightPoint = 77,
        .signalPoints = 1,
        .signalPower = 998,
        .snrDb = 2.8986058031154034,
        .dopplerShift = -51,
        .spectralWidth = 0,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = 0},
       1e-12},
      {"one spike, a region of 1 point narrower than 2",
       kSpike,
       {.minWidth = 2},
       {.noiseLevel = 2,
        .noiseMax = 2,
        .noiseStd = 0,
        .noisePoints = 255,
        .peakPoint = 77,
        .leftPoint = 77,
        .rightPoint = 77,
        .signalPoints = 1,
        .signalPower = kUndefined,
        .snrDb = kUndefined,
        .dopplerShift = kUndefined,
        .spectralWidth = kUndefined,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = kTooNarrow},
       0},
      // Raised by 10 for the test, the -10 and the floor are noise; level and maximum are
      // those of the values as loaded.
      {"a negative value",
       kWithNegative,
       {},
       {.noiseLevel = 2490.0 / 251,
        .noiseMax = 10,
        .noiseStd = 1.2598715777563325,
        .noisePoints = 251,
        .peakPoint = 52,
        .leftPoint = 50,
        .rightPoint = 54,
        .signalPoints = 5,
        .signalPower = 121950.39840637452,
        .snrDb = 16.814176325457304,
        .dopplerShift = -76,
        .spectralWidth = 0.47831796360803946,
        .skewness = 0,
        .kurtosis = 8.093328854037642,
        .flags = kNegativeValue},
       1e-12},
      {"a negative value, point step 0.5",
       kWithNegative,
       {.pointStep = 0.5},
       {.noiseLevel = 2490.0 / 251,
        .noiseMax = 10,
        .noiseStd = 1.2598715777563325,
        .noisePoints = 251,
        .peakPoint = 52,
        .leftPoint = 50,
        .rightPoint = 54,
        .signalPoints = 5,
        .signalPower = 121950.39840637452,
        .snrDb = 16.814176325457304,
        .dopplerShift = -38,
        .spectralWidth = 0.47831796360803946 / 2,
        .skewness = 0,
        .kurtosis = 8.093328854037642,
        .flags = kNegativeValue},
       1e-12},
      // A floor of -1 and +1 in turn: the -1s are noise, of level -1, and each +1 a region of
      // one point.
      {"noise level below zero",
       RecordOf([](int p) { return p % 2 ? 1.0 : -1.0; }),
       {},
       {.noiseLevel = -1,
        .noiseMax = -1,
        .noiseStd = 0,
        .noisePoints = 128,
        .peakPoint = 1,
        .leftPoint = 1,
        .rightPoint = 1,
        .signalPoints = 1,
        .signalPower = kUndefined,
        .snrDb = kUndefined,
        .dopplerShift = kUndefined,
        .spectralWidth = kUndefined,
        .skewness = kUndefined,
        .kurtosis = kUndefined,
        .flags = kTooNarrow | kNegativeValue | kNoiseNotPositive},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      SCOPED_TRACE("fast");
      ExpectMoments(ComputeRecordMoments(c.values, c.options), c.want, c.tolerance);
    }
    {
      SCOPED_TRACE("reference");
      ExpectMoments(RecordMomentsReference(c.values, c.options), c.want, c.tolerance);
    }
  }
}

// Lines on a floor of 1, far above it: the region holds the line down to about a millionth of
// its top, so power, shift and width are those of the whole Gaussian within 1e-4 (the tails
// left in the noise), skewness 0 and kurtosis 3.
TEST(SpectralMoments, GaussianLines) {
  struct Line {
    const char* name;
    double centre;  // point number, fractional
    double sigma;
    double amplitude;
    double pointStep;
    double shift;  // the centre's frequency folded into [-127.5, 128.5), in points
    int peak;
    bool wraps;
  };
  const std::vector<Line> lines{
      {"centred on a point", 100, 4, 1e6, 1, -28, 100, false},
      {"centred between two points", 100.5, 4, 1e6, 1, -27.5, 100, false},
      {"off a point", 77.3, 2.5, 1e6, 1, -50.7, 77, false},
      {"narrow", 140, 1, 1e6, 1, 12, 140, false},
      {"wide", 128.5, 12, 1e6, 1, 0.5, 128, false},
      {"strong", 60, 3, 1e8, 1, -68, 60, false},
      {"in velocity units", 100.5, 4, 1e6, 0.25, -27.5, 100, false},
      {"at the last point", 256, 3, 1e6, 1, 128, 256, true},
      {"at the first point", 1, 3, 1e6, 1, -127, 1, true},
      {"half-way across the ends: the first of two equal points", 256.5, 3, 1e6, 1, -127.5, 1, true},
      {"just past the last point", 256.8, 3, 1e6, 1, -127.2, 1, true},
      {"just before the first point", 0.7, 3, 1e6, 1, 128.7 - 256, 1, true},
      {"just short of the fold", 256.45, 3, 1e6, 1, 128.45, 256, true},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.name);
    const MomentOptions options{.pointStep = l.pointStep};
    const RecordMoments m = ComputeRecordMoments(GaussianLine(1.0, l.amplitude, l.centre, l.sigma), options);
    EXPECT_NEAR(m.noiseLevel, 1.0, 0.5);  // the floor and the far tails (many of them for the wide line)
    EXPECT_EQ(m.peakPoint, l.peak);
    EXPECT_EQ((m.flags & kWrapsAround) != 0, l.wraps);
    EXPECT_EQ(m.flags & ~kWrapsAround, 0);
    ASSERT_TRUE(m.leftPoint && m.rightPoint);
    EXPECT_EQ(*m.leftPoint > *m.rightPoint, l.wraps);
    const double power = l.amplitude * l.sigma * std::sqrt(2 * std::numbers::pi);
    EXPECT_NEAR(m.signalPower, power, 1e-4 * power);
    EXPECT_NEAR(m.dopplerShift, l.shift * l.pointStep, 1e-4);
    EXPECT_NEAR(m.spectralWidth, l.sigma * l.pointStep, 1e-4 * l.sigma * l.pointStep);
    EXPECT_NEAR(m.skewness, 0.0, 1e-3);
    EXPECT_NEAR(m.kurtosis, 3.0, 1e-2);
    EXPECT_NEAR(m.snrDb, 10 * std::log10(power / (256 * m.noiseLevel)), 1e-3);
  }
}

// Two lines: the region is the stronger one's (or the first one's when equal), the other stays
// out of it.
TEST(SpectralMoments, TwoLinesTheStrongerWins) {
  struct TwoLines {
    const char* name;
    double first;   // amplitude of the line at point 60
    double second;  // amplitude of the line at point 190
    double shift;
  };
  const std::vector<TwoLines> cases{
      {"the second stronger", 5e5, 1e6, 62},
      {"the first stronger", 1e6, 5e5, -68},
      {"equal: the first", 1e6, 1e6, -68},
  };
  for (const TwoLines& c : cases) {
    SCOPED_TRACE(c.name);
    const SpectrumRecord a = GaussianLine(0.0, c.first, 60, 3);
    const SpectrumRecord b = GaussianLine(1.0, c.second, 190, 3);
    SpectrumRecord both;
    for (std::size_t i = 0; i < both.size(); ++i) both[i] = a[i] + b[i];
    const RecordMoments m = ComputeRecordMoments(both, {});
    const int centre = c.shift > 0 ? 190 : 60;
    EXPECT_EQ(m.peakPoint, centre);
    ASSERT_TRUE(m.leftPoint && m.rightPoint);
    EXPECT_GT(*m.leftPoint, centre - 20);
    EXPECT_LT(*m.rightPoint, centre + 20);
    EXPECT_NEAR(m.dopplerShift, c.shift, 1e-4);
    EXPECT_NEAR(m.spectralWidth, 3, 3e-4);
    EXPECT_EQ(m.flags, 0);
  }
}

}  // namespace
}  // namespace orrimap
