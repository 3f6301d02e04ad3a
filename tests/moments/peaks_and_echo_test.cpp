// Every peak of a record and the echo of a profile on hand-made spectra: the peaks' order, edges
// and moments, the echo chosen by continuity and its shift unfolded across the ends; and over
// random profiles, each flag set exactly when its step changed the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "moments/dataset_moments.h"
#include "moments/moments_fixture.h"
#include "moments/random_profiles.h"

namespace orrimap {
namespace {

using test_support::RecordOf;

struct Line {
  double amplitude;
  double centre;  // a point number, fractional
  double sigma;
};

// Gaussian lines on a floor of 1.
SpectrumRecord Lines(const std::vector<Line>& lines) {
  return RecordOf([&](int p) {
    double v = 1.0;
    for (const Line& l : lines) {
      const double d = std::remainder(p - l.centre, 256.0);
      v += l.amplitude * std::exp(-d * d / (2 * l.sigma * l.sigma));
    }
    return v;
  });
}

TEST(RecordPeaks, TwoSeparatedLinesStrongestFirstEachWithItsOwnMoments) {
  const SpectrumRecord values = Lines({{1e4, 60, 3}, {1e5, 190, 2}});
  const DataSetMoments m =
      ComputeRecordsMoments(std::span(&values, 1), 1, {.maxPeaks = 3, .continuity = false});
  const RecordMoments& r = m.Record(1);
  ASSERT_EQ(r.peakCount, 2);
  EXPECT_EQ(r.echoPeak, 0);
  EXPECT_EQ(r.flags, kOtherPeaks);
  const auto peaks = m.PeaksOf(1);
  struct Want {
    int centre;
    double sigma;
    double amplitude;
  };
  const Want want[] = {{190, 2, 1e5}, {60, 3, 1e4}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("peak " + std::to_string(k));
    const PeakMoments& p = peaks[std::size_t(k)];
    const Want& w = want[k];
    EXPECT_EQ(p.peakPoint, w.centre);
    EXPECT_GT(p.leftPoint, w.centre - 25);
    EXPECT_LT(p.leftPoint, w.centre - 5);
    EXPECT_GT(p.rightPoint, w.centre + 5);
    EXPECT_LT(p.rightPoint, w.centre + 25);
    EXPECT_EQ(p.signalPoints, p.rightPoint - p.leftPoint + 1);
    EXPECT_FALSE(p.wrapsAround);
    // Within what the noise maximum leaves of the tails (more of the weaker line's).
    const double power = w.amplitude * w.sigma * std::sqrt(2 * std::numbers::pi);
    EXPECT_NEAR(p.signalPower, power, 1e-3 * power);
    EXPECT_NEAR(p.dopplerShift, w.centre - 128, 1e-3);
    EXPECT_NEAR(p.spectralWidth, w.sigma, 5e-3 * w.sigma);
    EXPECT_NEAR(p.skewness, 0, 1e-3);
    EXPECT_NEAR(p.kurtosis, 3, 0.1);
    EXPECT_NEAR(p.snrDb, 10 * std::log10(p.signalPower / (256 * r.noiseLevel)), 1e-9);
  }
  // The strongest is the single peak of the record alone, bit for bit, and the record's.
  const RecordMoments single = ComputeRecordMoments(values, {});
  EXPECT_EQ(peaks[0].leftPoint, single.leftPoint);
  EXPECT_EQ(peaks[0].rightPoint, single.rightPoint);
  EXPECT_TRUE(test_support::SameBits(peaks[0].dopplerShift, single.dopplerShift));
  EXPECT_TRUE(test_support::SameBits(peaks[0].spectralWidth, single.spectralWidth));
  EXPECT_TRUE(test_support::SameBits(peaks[0].kurtosis, single.kurtosis));
  EXPECT_TRUE(test_support::SameBits(r.dopplerShift, single.dopplerShift));
}

TEST(RecordPeaks, OrderAndWhatIsKept) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    int maxPeaks;
    std::vector<int> points;  // the peaks' points, in order
    MomentFlags flags;
  };
  const std::vector<Case> cases{
      {"the larger value first",
       {{1e4, 60, 3}, {1e5, 190, 2}, {3e4, 120, 2}},
       3,
       {190, 120, 60},
       kOtherPeaks},
      {"the strongest two of three",
       {{1e4, 60, 3}, {1e5, 190, 2}, {3e4, 120, 2}},
       2,
       {190, 120},
       kOtherPeaks},
      {"equal values: the larger power", {{1e5, 60, 2}, {1e5, 190, 4}}, 3, {190, 60}, kOtherPeaks},
      {"equal values and powers: the smaller point",
       {{1e5, 60, 2}, {1e5, 190, 2}},
       3,
       {60, 190},
       kOtherPeaks},
      {"one line", {{1e5, 60, 2}}, 3, {60}, 0},
      {"one peak: the region around the largest value", {{1e4, 60, 3}, {1e5, 190, 2}}, 1, {190}, 0},
      {"a spike too narrow beside a line: the line", {{1e6, 30, 0.1}, {1e3, 100, 3}}, 3, {100}, 0},
      {"a spike too narrow beside a line, one peak: too narrow",
       {{1e6, 30, 0.1}, {1e3, 100, 3}},
       1,
       {},
       kTooNarrow},
      {"a spike alone", {{1e6, 30, 0.1}}, 3, {}, kTooNarrow},
      {"no line", {}, 3, {}, kNoSignal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpectrumRecord values = Lines(c.lines);
    const DataSetMoments m = ComputeRecordsMoments(std::span(&values, 1), 1, {.maxPeaks = c.maxPeaks});
    std::vector<int> points;
    for (const PeakMoments& p : m.PeaksOf(1)) points.push_back(p.peakPoint);
    EXPECT_EQ(points, c.points);
    const RecordMoments& r = m.Record(1);
    EXPECT_EQ(r.flags, c.flags);
    if (c.flags & kTooNarrow) {
      // The points of the region around the largest value, as of a single peak; no moments.
      EXPECT_EQ(r.peakPoint, 30);
      EXPECT_EQ(r.signalPoints, 1);
      EXPECT_TRUE(std::isnan(r.signalPower) && std::isnan(r.dopplerShift));
      EXPECT_EQ(r.echoPeak, -1);
    }
  }
}

// A profile of the given lines at each height.
std::vector<SpectrumRecord> Profile(int heights, const std::function<std::vector<Line>(int h)>& lines) {
  std::vector<SpectrumRecord> p;
  for (int h = 0; h < heights; ++h) p.push_back(Lines(lines(h)));
  return p;
}

// An echo drifting 2 points a height from x = 22, and at the fifth height a lone target ten
// times stronger at x = -68.
TEST(EchoContinuity, TheEchoOverAStrongerLoneTarget) {
  const auto profile = Profile(8, [](int h) {
    std::vector<Line> l{{1e3, 150.0 + 2 * h, 3}};
    if (h == 4) l.push_back({1e4, 60, 1.5});
    return l;
  });
  for (const bool continuity : {true, false}) {
    SCOPED_TRACE(continuity ? "continuity" : "the strongest");
    const DataSetMoments m = ComputeRecordsMoments(profile, 8, {.continuity = continuity});
    for (int h = 0; h < 8; ++h) {
      SCOPED_TRACE("height " + std::to_string(h + 1));
      const RecordMoments& r = m.Record(h + 1);
      const bool target = h == 4;
      EXPECT_EQ(r.peakCount, target ? 2 : 1);
      const bool echo = continuity || !target;
      EXPECT_NEAR(r.dopplerShift, echo ? 22 + 2 * h : -68, 1e-3);
      EXPECT_EQ(r.echoPeak, target && continuity ? 1 : 0);
      EXPECT_EQ(r.flags, (target ? kOtherPeaks : 0) | (target && continuity ? kWeakerPeakChosen : 0));
    }
  }
}

// An echo, strongest low down and fading with height, that turns: x = 20, 25, ... 40 and back,
// 5 points a height, within the reach of a width of 3. Above the fifth height a steady line at
// x = -60 is stronger than it; continuity stays with the echo.
TEST(EchoContinuity, FollowsATurningEcho) {
  const std::vector<double> shifts{20, 25, 30, 35, 40, 35, 30, 25, 20};
  const auto profile = Profile(9, [&](int h) {
    std::vector<Line> l{{1e5 * std::pow(10.0, -h / 4.0), 128 + shifts[std::size_t(h)], 3}};
    if (h >= 5) l.push_back({1e4, 68, 2});
    return l;
  });
  const DataSetMoments m = ComputeRecordsMoments(profile, 9, {});
  for (int h = 0; h < 9; ++h) {
    SCOPED_TRACE("height " + std::to_string(h + 1));
    const RecordMoments& r = m.Record(h + 1);
    EXPECT_NEAR(r.dopplerShift, shifts[std::size_t(h)], 1e-3);
    EXPECT_EQ(r.echoPeak, h >= 5 ? 1 : 0);
    EXPECT_EQ((r.flags & kWeakerPeakChosen) != 0, h >= 5);
  }
}

// An echo faster than the axis: x = 102 + 5h folds across the ends at the sixth height. Its
// unfolded shift goes on smoothly, from the start (the strongest, here the lowest height) up.
TEST(EchoContinuity, TheUnfoldedShiftOfAnEchoFoldingAcrossTheAxis) {
  struct Case {
    const char* name;
    double drift;       // points a height
    bool fadingUpward;  // the start at the lowest height, else at the highest
    double pointStep;
  };
  const std::vector<Case> cases{
      {"up across the end", 5, true, 1},
      {"up across the end, in velocity", 5, true, 0.25},
      {"down across the end, from the top", -5, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int heights = 12;
    const double x0 = c.drift > 0 ? 102 : -100;
    const auto profile = Profile(heights, [&](int h) {
      const double fade = std::pow(10.0, (c.fadingUpward ? -h : h) / 10.0);
      return std::vector<Line>{{1e4 * fade, 128 + x0 + c.drift * h, 3}};
    });
    const DataSetMoments m = ComputeRecordsMoments(profile, heights, {.pointStep = c.pointStep});
    const int start = c.fadingUpward ? 0 : heights - 1;
    const double startShift = m.Record(start + 1).dopplerShift;
    EXPECT_TRUE(test_support::SameBits(m.Record(start + 1).unfoldedShift, startShift));
    bool folded = false;
    for (int h = 0; h < heights; ++h) {
      SCOPED_TRACE("height " + std::to_string(h + 1));
      const RecordMoments& r = m.Record(h + 1);
      EXPECT_GE(r.dopplerShift, -127.5 * c.pointStep);
      EXPECT_LT(r.dopplerShift, 128.5 * c.pointStep);
      EXPECT_NEAR(r.unfoldedShift, startShift + c.drift * (h - start) * c.pointStep, 1e-3);
      EXPECT_NEAR(std::remainder(r.unfoldedShift - r.dopplerShift, 256 * c.pointStep), 0, 1e-9);
      folded = folded || std::fabs(r.unfoldedShift - r.dopplerShift) > 1;
    }
    EXPECT_TRUE(folded);
    // Without continuity the shift stays folded.
    const DataSetMoments plain =
        ComputeRecordsMoments(profile, heights, {.pointStep = c.pointStep, .continuity = false});
    for (const RecordMoments& r : plain.records)
      EXPECT_TRUE(test_support::SameBits(r.unfoldedShift, r.dopplerShift));
  }
}

// Over random profiles with every step on: the cleaning flags exactly where a point was
// replaced (and the loaded values elsewhere), the noise that of the cleaned copy, its minimum's
// flag exactly where it changed that noise, the peaks' and the echo's flags exactly where there
// are other peaks and the echo is not the strongest, and the record's fields its echo's.
TEST(StepFlags, EachSetExactlyWhenItsStepChangedTheRecord) {
  test_support::Random random(41);
  for (int i = 0; i < 60; ++i) {
    const int heights = int(random.Between(1, 12));
    const std::vector<SpectrumRecord> profile = test_support::RandomProfile(random, heights);
    const MomentOptions o{.averages = int(random.Between(1, 4))};
    const DataSetMoments m = ComputeRecordsMoments(profile, heights, o, KeepCleaned::kYes);
    for (int h = 0; h < heights; ++h) {
      SCOPED_TRACE("profile " + std::to_string(i) + ", height " + std::to_string(h + 1));
      const RecordMoments& r = m.Record(h + 1);
      const CleanedRecord& c = *m.CleanedOf(h + 1);
      EXPECT_EQ((r.flags & (kClutterRemoved | kInterferenceRemoved)) != 0, c.replaced.any());
      for (std::size_t p = 0; p < c.values.size(); ++p)
        if (!c.replaced[p]) {
          ASSERT_EQ(std::memcmp(&c.values[p], &profile[std::size_t(h)][p], sizeof(float)), 0);
        }
      MomentOptions alone = o;
      alone.clutter = 0;
      alone.interference = false;
      alone.continuity = false;
      const RecordMoments again = ComputeRecordsMoments(std::span(&c.values, 1), 1, alone).Record(1);
      EXPECT_TRUE(test_support::SameBits(r.noiseLevel, again.noiseLevel));
      EXPECT_EQ(r.noisePoints, again.noisePoints);
      const RecordMoments withoutMinimum = ComputeRecordMoments(c.values, o);
      EXPECT_EQ((r.flags & kNoiseMinimumApplied) != 0, r.noisePoints != withoutMinimum.noisePoints);
      EXPECT_EQ((r.flags & kOtherPeaks) != 0, r.peakCount > 1);
      EXPECT_EQ((r.flags & kWeakerPeakChosen) != 0, r.echoPeak > 0);
      if (r.echoPeak >= 0) {
        const PeakMoments& e = m.PeaksOf(h + 1)[std::size_t(r.echoPeak)];
        EXPECT_EQ(r.peakPoint, e.peakPoint);
        EXPECT_TRUE(test_support::SameBits(r.dopplerShift, e.dopplerShift));
        EXPECT_EQ((r.flags & kWrapsAround) != 0, e.wrapsAround);
      }
    }
  }
}

TEST(ProfileMoments, PeaksOutsideOneToTheMostAreRefused) {
  const std::vector<SpectrumRecord> records(2, Lines({}));
  for (const int peaks : {0, -1, kMostPeaks + 1}) {
    SCOPED_TRACE(peaks);
    EXPECT_THROW(ComputeRecordsMoments(records, 1, {.maxPeaks = peaks}), std::invalid_argument);
  }
  EXPECT_NO_THROW(ComputeRecordsMoments(records, 2, {.maxPeaks = kMostPeaks}));
}

}  // namespace
}  // namespace orrimap
