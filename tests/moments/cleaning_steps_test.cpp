// The cleaning steps on hand-made profiles: the clutter notch takes out what stands at x = 0 and
// nothing else, an interference line is taken out only where it holds still across the heights,
// and the noise keeps its minimum of points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "moments/dataset_moments.h"
#include "moments/moments_fixture.h"
#include "tests/data_support/random.h"

namespace orrimap {
namespace {

using test_support::GaussianLine;
using test_support::RecordOf;

DataSetMoments Cleaned(const std::vector<SpectrumRecord>& profile, const MomentOptions& options) {
  return ComputeRecordsMoments(profile, int(profile.size()), options, KeepCleaned::kYes);
}

// Points first..last (around the ends) as a set of replaced points.
std::bitset<kPointsPerRecord> Points(int first, int last) {
  std::bitset<kPointsPerRecord> s;
  for (int p = first; p <= last; ++p) s.set(std::size_t((p - 1 + kPointsPerRecord) % kPointsPerRecord));
  return s;
}

// A floor rising gently from 1 to 2 across the spectrum, evenly in decibels, so that the straight
// line in decibels between two of its points is the floor itself, with the given points set.
SpectrumRecord Slope(const std::vector<std::pair<int, double>>& points = {}) {
  return RecordOf([&](int p) {
    for (const auto& [point, value] : points)
      if (point == p) return value;
    return std::exp2(p / 256.0);
  });
}

void ExpectNear(const SpectrumRecord& got, const SpectrumRecord& want, double tolerance) {
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "point " << i + 1;
}

TEST(ClutterNotch, TakesOutALineAtZeroAndLeavesTheRest) {
  struct Case {
    const char* name;
    SpectrumRecord values;
    int clutter;
    std::bitset<kPointsPerRecord> replaced;       // none: the record comes out unchanged
    std::vector<std::pair<int, double>> bridged;  // the values of some replaced points
  };
  // On a floor of 1, the noise; the notch's bridge is the straight line in decibels between the
  // points beside it, so that between 1 and 3000 over 5 steps each step is 3000^(1/5).
  const auto shape = [](std::vector<std::pair<int, double>> points) {
    return RecordOf([=](int p) {
      for (const auto& [point, value] : points)
        if (point == p) return value;
      return 1.0;
    });
  };
  // A core falling steeply down to the noise: 128 - 3 .. 128 + 3, between 124 and 132.
  const SpectrumRecord core =
      shape({{128, 1e6}, {127, 2.5e5}, {129, 2.5e5}, {126, 4e3}, {130, 4e3}, {125, 4}, {131, 4}});
  const auto step = [](double to, int k) { return std::pow(to, k / 5.0); };
  const std::vector<Case> cases{
      {"the notch follows the core's steep fall down to the noise",
       core,
       12,
       Points(125, 131),
       {{125, 1.0}, {128, 1.0}, {131, 1.0}}},
      {"the notch stops at its most points", core, 1, Points(127, 129), {{128, 4e3}}},
      {"a skirt that falls gently beyond the core is left",
       shape({{128, 1e4}, {127, 1e3}, {129, 1e3}, {126, 50}, {130, 50}, {125, 40}, {131, 40}}),
       12,
       Points(126, 130),
       {{128, 40.0}}},
      {"an echo under the clutter, its centre beside x = 0: the notch keeps to the core and does "
       "not walk down the echo's far flank, which falls steeply too",
       RecordOf([](int p) {
         const double echo = 1e3 * std::exp(-0.5 * std::pow((p - 129.5) / 2.0, 2));
         const double clutter = 1e5 * std::exp(-0.5 * std::pow((p - 128) / 0.6, 2));
         return 1.0 + echo + clutter;
       }),
       12,
       Points(126, 130),
       {}},
      {"an echo beside, its flank above a quarter of the clutter two points out: the notch keeps to "
       "the core on the echo's side and bridges into its flank",
       shape({{128, 1e4}, {127, 1e3}, {129, 1e3}, {126, 20}, {130, 3000}, {131, 4000}, {132, 3000}}),
       12,
       Points(126, 129),
       {{126, step(3000, 1)}, {127, step(3000, 2)}, {128, step(3000, 3)}, {129, step(3000, 4)}}},
      {"off", core, 0, {}, {}},
      {"a record without clutter: a line elsewhere", GaussianLine(1, 1e4, 60, 3), 12, {}, {}},
      {"an echo wider than the notch through zero", GaussianLine(1, 1e4, 128, 4), 12, {}, {}},
      {"a narrow echo of 1.5 points centred on zero", GaussianLine(1, 1e4, 128, 1.5), 12, {}, {}},
      {"a narrow echo of 1.5 points beside zero", GaussianLine(1, 1e4, 129.4, 1.5), 12, {}, {}},
      {"a line at zero within the noise",
       RecordOf([](int p) { return p == 128 ? 1.0 : (p % 2 ? 0.2 : 1.0); }),
       12,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataSetMoments m = Cleaned({c.values}, {.averages = 32, .clutter = c.clutter});
    const CleanedRecord& cleaned = *m.CleanedOf(1);
    EXPECT_EQ(cleaned.replaced, c.replaced);
    EXPECT_EQ((m.Record(1).flags & kClutterRemoved) != 0, c.replaced.any());
    for (int p = 1; p <= kPointsPerRecord; ++p)
      if (!c.replaced[std::size_t(p - 1)]) {
        EXPECT_EQ(cleaned.values[std::size_t(p - 1)], c.values[std::size_t(p - 1)]);
      }
    for (const auto& [point, value] : c.bridged)
      EXPECT_FLOAT_EQ(cleaned.values[std::size_t(point - 1)], value);
  }
}

// A line 60 dB above the noise at x = 0, a Gaussian core of sd 0.6 points, over noise of 32
// spectra averaged: the notch brings it down into the noise, and nothing stands above it.
TEST(ClutterNotch, SixtyDecibelsOfClutterComeDownToTheNoise) {
  test_support::Random random(5);
  const SpectrumRecord line = GaussianLine(0, 1e6, 128, 0.6);
  const SpectrumRecord values = RecordOf([&](int p) {
    double sum = 0;
    for (int i = 0; i < 32; ++i) sum -= std::log(1 - random.Unit());
    return sum / 32 + line[std::size_t(p - 1)];
  });
  const DataSetMoments m = Cleaned({values}, {.averages = 32});
  const RecordMoments& r = m.Record(1);
  const CleanedRecord& cleaned = *m.CleanedOf(1);
  EXPECT_TRUE(r.flags & kClutterRemoved);
  EXPECT_TRUE(cleaned.replaced[127]);
  EXPECT_LE(cleaned.replaced.count(), 13u);
  for (int p = 1; p <= kPointsPerRecord; ++p)
    if (cleaned.replaced[std::size_t(p - 1)]) {
      EXPECT_LE(cleaned.values[std::size_t(p - 1)], r.noiseMax) << p;
    }
  EXPECT_NEAR(r.noiseLevel, 1.0, 0.05);
  // What is left is noise: no signal, or a noise point alone above the noise maximum.
  EXPECT_TRUE(r.flags & (kNoSignal | kTooNarrow)) << r.flags;
  EXPECT_EQ(r.peakCount, 0);
  // Without the notch the clutter is the signal.
  EXPECT_EQ(Cleaned({values}, {.averages = 32, .clutter = 0}).Record(1).peakPoint, 128);
}

TEST(InterferenceLines, TakenOutWhereTheyHoldStillAcrossTheHeights) {
  struct Case {
    const char* name;
    int heights;
    std::vector<int> holding;  // heights (from 0) with a narrow line of 50 at point 40
    bool removed;
    bool moving = false;  // the line at 40 + 3h instead
    bool wide = false;    // a wide echo (sd 3) at point 40 at every height instead
  };
  const std::vector<Case> cases{
      {"in 4 of 7 heights", 7, {0, 1, 2, 3}, true},
      {"in 3 of 7: not more than half", 7, {0, 2, 4}, false},
      {"in 3 of 5", 5, {1, 2, 4}, true},
      {"in 3 of 3", 3, {0, 1, 2}, true},
      {"in 2 of 3: fewer than three", 3, {0, 1}, false},
      {"in both of 2 heights", 2, {0, 1}, false},
      {"moving with height", 7, {0, 1, 2, 3, 4, 5, 6}, false, true},
      {"a wide echo that stays at one shift", 7, {0, 1, 2, 3, 4, 5, 6}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SpectrumRecord> profile(std::size_t(c.heights), Slope());
    for (const int h : c.holding) {
      SpectrumRecord& r = profile[std::size_t(h)];
      if (c.wide) {
        const SpectrumRecord echo = GaussianLine(0, 50, 40, 3);
        for (std::size_t i = 0; i < r.size(); ++i) r[i] += echo[i];
      } else {
        r[std::size_t(c.moving ? 39 + 3 * h : 39)] = 50;
      }
    }
    const DataSetMoments m = Cleaned(profile, {});
    for (int h = 0; h < c.heights; ++h) {
      SCOPED_TRACE("height " + std::to_string(h + 1));
      const bool holds = std::count(c.holding.begin(), c.holding.end(), h) > 0;
      const bool taken = c.removed && holds;
      EXPECT_EQ((m.Record(h + 1).flags & kInterferenceRemoved) != 0, taken);
      EXPECT_EQ(m.CleanedOf(h + 1)->replaced, taken ? Points(39, 41) : std::bitset<kPointsPerRecord>());
      if (taken) ExpectNear(m.CleanedOf(h + 1)->values, Slope(), 1e-6);
    }
    if (c.removed) {
      // Off, nothing is taken out.
      const DataSetMoments off = Cleaned(profile, {.interference = false});
      for (int h = 1; h <= c.heights; ++h) EXPECT_FALSE(off.CleanedOf(h)->replaced.any());
    }
  }
}

// The core takes the point beside the line that is at least a quarter of it; the notch widens
// from each end of the core while the fall is steep, two points at most, and the anchors just
// outside are bridged by the straight line in decibels.
TEST(InterferenceLines, TheNotchOfALineOfTwoPoints) {
  const SpectrumRecord line = RecordOf([](int p) {
    switch (p) {
      case 197:
        return 1.0;  // the left anchor
      case 198:
        return 1.0;
      case 199:
        return 20.0;  // below a quarter, a steep fall: in the notch
      case 200:
        return 100.0;
      case 201:
        return 40.0;  // at least a quarter: the core
      case 202:
        return 10.0;
      case 203:
        return 4.0;
      case 204:
        return 1.5;  // steep from 4, but two points beyond the core already: the anchor
      default:
        return 1.0;
    }
  });
  const DataSetMoments m = Cleaned({line, line, line}, {});
  for (int h = 1; h <= 3; ++h) {
    SCOPED_TRACE("height " + std::to_string(h));
    const CleanedRecord& c = *m.CleanedOf(h);
    EXPECT_EQ(c.replaced, Points(198, 203));
    for (int p = 198; p <= 203; ++p)
      EXPECT_FLOAT_EQ(c.values[std::size_t(p - 1)], std::pow(1.5, (p - 197) / 7.0)) << p;
    EXPECT_TRUE(m.Record(h).flags & kInterferenceRemoved);
  }
}

// Ten points of 1 and 246 of 100: the test alone fails at k = 11 (ten noise points). Below the
// minimum the test is not applied; from it on, the first k that fails ends the noise with at
// least the minimum; the flag tells when the minimum changed the noise.
TEST(NoiseMinimum, TheTestFromTheMinimumOn) {
  const SpectrumRecord values = RecordOf([](int p) { return p <= 10 ? 1.0 : 100.0; });
  struct Case {
    const char* name;
    int minimum;
    int points;
    double level;
    double max;
    bool applied;
  };
  const std::vector<Case> cases{
      {"no minimum", 0, 10, 1, 1, false},
      {"a minimum of 1: none", 1, 10, 1, 1, false},
      {"a minimum the test reaches anyway", 10, 10, 1, 1, false},
      {"a minimum of 11: k = 11 is the first tested and fails", 11, 11, 10, 100, true},
      {"a minimum of 32: every k from it on passes", 32, 256, 24610.0 / 256, 100, true},
      {"all", 256, 256, 24610.0 / 256, 100, true},
      {"above 256: all", 1000, 256, 24610.0 / 256, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MomentOptions o = PlainMomentOptions();
    o.minNoisePoints = c.minimum;
    const RecordMoments m = Cleaned({values}, o).Record(1);
    EXPECT_EQ(m.noisePoints, c.points);
    EXPECT_DOUBLE_EQ(m.noiseLevel, c.level);
    EXPECT_EQ(m.noiseMax, c.max);
    EXPECT_EQ((m.flags & kNoiseMinimumApplied) != 0, c.applied);
    EXPECT_EQ((m.flags & kNoSignal) != 0, c.applied);  // the 100s are signal only above ten noise points
  }
}

}  // namespace
}  // namespace orrimap
