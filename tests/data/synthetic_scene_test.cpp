// The synthetic day holds what it says it holds, as strong as it says: the values drawn agree
// with each record's truth.
#include "data/synthetic_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/spectrum_record.h"

namespace orrimap {
namespace {

constexpr int kPoints = 256;

const SceneFile& FirstFile() {
  static const SceneFile file = SyntheticSceneFile({}, 0);
  return file;
}

double Value(const SceneFile& f, int record, int point) {
  return f.values[std::size_t(record - 1) * kPoints + std::size_t(point - 1)];
}

int ArgMax(const SceneFile& f, int record) {
  const auto first = f.values.begin() + std::ptrdiff_t(record - 1) * kPoints;
  return int(std::max_element(first, first + kPoints) - first) + 1;
}

double AroundAxis(double a, double b) { return std::fabs(std::remainder(a - b, 256.0)); }

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

double Db(double ratio) { return 10.0 * std::log10(ratio); }

TEST(SyntheticScene, ValuesAreFinitePositiveAndOneRecordPerTruthRow) {
  for (const SceneOptions& o :
       {SceneOptions{}, SceneOptions{1, 1, 1, false, 0}, SceneOptions{3, 50, 2, true, ~0ull}}) {
    SCOPED_TRACE(std::to_string(o.nsets) + "x" + std::to_string(o.nhts));
    const SceneFile f = SyntheticSceneFile(o, o.files - 1);
    ASSERT_EQ(f.truth.size(), std::size_t(o.nsets * o.nhts));
    ASSERT_EQ(f.values.size(), f.truth.size() * kPoints);
    for (float v : f.values) {
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GT(v, 0.0f);
    }
    for (std::size_t i = 0; i < f.truth.size(); ++i) {
      const SceneRecordTruth& t = f.truth[i];
      EXPECT_EQ(t.record, int(i) + 1);
      EXPECT_EQ(t.set, (t.record - 1) / o.nhts + 1);
      EXPECT_EQ(t.height, (t.record - 1) % o.nhts + 1);
    }
  }
}

// Each point is the mean of 32 exponential draws around the noise level: its mean is N, its
// standard deviation N / sqrt(32), and the records with noise alone show nothing else.
TEST(SyntheticScene, NoiseOnlyRecordsHoldNoiseOfThirtyTwoSpectraAroundTheirLevel) {
  std::vector<double> scaled;
  int records = 0;
  for (int file : {15, 60}) {
    const SceneFile f = SyntheticSceneFile({}, file);
    for (const SceneRecordTruth& t : f.truth) {
      if (!t.noiseOnly) continue;
      ++records;
      EXPECT_FALSE(t.echo || t.clutter || t.interference || t.target);
      double mean = 0.0, largest = 0.0;
      for (int p = 1; p <= kPoints; ++p) {
        const double v = Value(f, t.record, p) / t.noiseLevel;
        scaled.push_back(v);
        mean += v / kPoints;
        largest = std::max(largest, v);
      }
      EXPECT_NEAR(mean, 1.0, 0.05) << "file " << file << " record " << t.record;
      EXPECT_LT(largest, 2.2) << "file " << file << " record " << t.record;
    }
  }
  ASSERT_GT(records, 100);
  double sum = 0.0, squares = 0.0;
  for (double v : scaled) sum += v, squares += v * v;
  const double mean = sum / double(scaled.size());
  const double sd = std::sqrt(squares / double(scaled.size()) - mean * mean);
  EXPECT_NEAR(mean, 1.0, 0.002);
  EXPECT_NEAR(sd, 1.0 / std::sqrt(32.0), 0.002);
}

TEST(SyntheticScene, EchoFillsEachDataSetFromTheFirstGateToItsTopAndNothingAbove) {
  for (int file : {0, 80}) {
    const SceneOptions o;
    const SceneFile f = SyntheticSceneFile(o, file);
    for (int set = 1; set <= o.nsets; ++set) {
      int top = 0;
      for (int h = 1; h <= o.nhts; ++h)
        if (f.truth[std::size_t(RecordOf(set, h, o.nhts) - 1)].echo) top = h;
      ASSERT_GT(top, 0);
      for (int h = 1; h <= o.nhts; ++h) {
        const SceneRecordTruth& t = f.truth[std::size_t(RecordOf(set, h, o.nhts) - 1)];
        EXPECT_EQ(t.echo, h <= top) << "file " << file << " set " << set << " height " << h;
        if (!t.echo) {
          EXPECT_TRUE(std::isnan(t.echoCentre) && std::isnan(t.echoWidth) && std::isnan(t.echoSnrDb));
          continue;
        }
        EXPECT_GE(t.echoCentre, 1.0);
        EXPECT_LT(t.echoCentre, 257.0);
        EXPECT_GE(t.echoWidth, 2.0);
        EXPECT_LE(t.echoWidth, 6.0);
      }
    }
  }
}

// The echo's power over its centre +- 4 sd agrees with its truth's SNR, where nothing else lies.
TEST(SyntheticScene, EchoPowerInTheValuesIsTheTruthsSnr) {
  const SceneFile f = SyntheticSceneFile({}, 20);
  int checked = 0;
  double sum = 0.0;
  for (const SceneRecordTruth& t : f.truth) {
    if (!t.echo || t.echoSnrDb < 0.0 || t.interference || t.target) continue;
    if (AroundAxis(t.echoCentre, 128.0) < 4.0 * t.echoWidth + 6.0) continue;  // the clutter's skirts
    const int reach = int(std::ceil(4.0 * t.echoWidth));
    const int nearest = int(std::floor(t.echoCentre + 0.5));
    double power = 0.0;
    for (int k = -reach; k <= reach; ++k) {
      const int p = 1 + ((nearest + k - 1) % 256 + 256) % 256;
      power += Value(f, t.record, p) - t.noiseLevel;
    }
    // A line of a few points fluctuates as they do (sd 0.18 each): about 0.3 dB.
    const double difference = Db(power / (256.0 * t.noiseLevel)) - t.echoSnrDb;
    EXPECT_NEAR(difference, 0.0, 1.2) << "record " << t.record;
    sum += difference;
    ++checked;
  }
  ASSERT_GT(checked, 30);
  EXPECT_NEAR(sum / checked, 0.0, 0.15);
}

TEST(SyntheticScene, ClutterIsSixtyDecibelsOverTheNoiseAtTheFirstGateAndFadesWithHeight) {
  const SceneOptions o;
  std::vector<double> firstGate, secondGate;
  for (int file : {0, 40, 100}) {
    const SceneFile f = SyntheticSceneFile(o, file);
    for (int set = 1; set <= o.nsets; ++set) {
      const SceneRecordTruth& t1 = f.truth[std::size_t(RecordOf(set, 1, o.nhts) - 1)];
      EXPECT_EQ(t1.clutterDb, 60.0);
      EXPECT_TRUE(t1.clutter);
      firstGate.push_back(Value(f, t1.record, 128) / t1.noiseLevel);
      secondGate.push_back(Value(f, t1.record + 1, 128) / f.truth[std::size_t(t1.record)].noiseLevel);
      // A very narrow core: two points off it the clutter is more than 13 dB down, three points
      // off more than 30 dB.
      for (int p : {126, 130}) EXPECT_LT(Value(f, t1.record, p), 0.05 * Value(f, t1.record, 128)) << p;
      for (int p : {125, 131}) EXPECT_LT(Value(f, t1.record, p), 1e-3 * Value(f, t1.record, 128)) << p;
      // Clutter above the noise in the lowest gates only, fading on the way up.
      bool above = true;
      for (int h = 1; h <= o.nhts; ++h) {
        const SceneRecordTruth& t = f.truth[std::size_t(RecordOf(set, h, o.nhts) - 1)];
        EXPECT_TRUE(above || !t.clutter) << "set " << set << " height " << h;
        above = t.clutter;
        if (h > 1) {
          EXPECT_NEAR(f.truth[std::size_t(t.record - 2)].clutterDb - t.clutterDb, 6.0, 1.6) << "height " << h;
        }
      }
    }
  }
  // The mean of 30 records of 64 degrees of freedom each lies within 0.3 dB of the truth.
  const auto meanDb = [](const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return Db(sum / double(v.size()));
  };
  EXPECT_NEAR(meanDb(firstGate), 60.0, 0.3);
  EXPECT_NEAR(meanDb(secondGate), 54.0, 0.8);
}

TEST(SyntheticScene, InterferenceIsOneFixedPointThroughEveryHeightOfItsDataSets) {
  const SceneOptions o;
  const SceneFile& f = FirstFile();  // the day begins inside an interference episode
  for (int set = 1; set <= o.nsets; ++set) {
    const SceneRecordTruth& first = f.truth[std::size_t(RecordOf(set, 1, o.nhts) - 1)];
    ASSERT_TRUE(first.interference) << "set " << set;
    EXPECT_GE(std::abs(first.interferencePoint - 128), 10);
    EXPECT_GE(first.interferenceDb, 10.0);
    EXPECT_LE(first.interferenceDb, 25.0);
    std::vector<double> level, besides;
    for (int h = 1; h <= o.nhts; ++h) {
      const SceneRecordTruth& t = f.truth[std::size_t(RecordOf(set, h, o.nhts) - 1)];
      EXPECT_TRUE(t.interference);
      EXPECT_EQ(t.interferencePoint, first.interferencePoint);
      EXPECT_EQ(t.interferenceDb, first.interferenceDb);
      level.push_back(Value(f, t.record, t.interferencePoint) / t.noiseLevel - 1.0);
      besides.push_back(Value(f, t.record, 1 + t.interferencePoint % 256) / t.noiseLevel);
    }
    // Narrow: the point beside it holds the line's leakage, exp(-1 / (2 x 0.7^2)) of its peak
    // over the noise (the median over the heights, though the echo may cross it at a height or
    // two).
    EXPECT_NEAR(Db(Median(level)), first.interferenceDb, 0.5) << "set " << set;
    EXPECT_NEAR(Db(Median(besides) - 1.0), first.interferenceDb + Db(std::exp(-1.0 / (2 * 0.49))), 1.0)
        << "set " << set;
  }
}

TEST(SyntheticScene, TargetIsOneHeightOnlyStrongerThanTheEchoAndAwayFromIt) {
  const SceneOptions o;
  int targets = 0;
  for (int file : {0, 30, 90}) {
    const SceneFile f = SyntheticSceneFile(o, file);
    for (const SceneRecordTruth& t : f.truth) {
      if (!t.target) continue;
      ++targets;
      SCOPED_TRACE("file " + std::to_string(file) + " record " + std::to_string(t.record));
      EXPECT_GE(t.targetDb, 15.0);
      EXPECT_LE(t.targetDb, 35.0);
      EXPECT_GE(std::abs(t.targetPoint - 128), 8);
      // Its peak stands at its point, as strong as the truth says (its centre lies within 0.3
      // points of the point, its sd at least 0.7).
      const double peak = Value(f, t.record, t.targetPoint) / t.noiseLevel;
      EXPECT_GT(Db(peak), t.targetDb - 2.5);
      EXPECT_LT(Db(peak), t.targetDb + 2.0);
      if (t.echo) {
        EXPECT_GT(AroundAxis(t.targetPoint, t.echoCentre), 3.0 * t.echoWidth);
        // Stronger than the echo's peak.
        const double echoPeak =
            256.0 * std::pow(10.0, t.echoSnrDb / 10.0) / (t.echoWidth * std::sqrt(2.0 * std::numbers::pi));
        EXPECT_GT(t.targetDb, Db(echoPeak));
      }
      if (!t.clutter && !t.interference) {
        EXPECT_LE(AroundAxis(ArgMax(f, t.record), t.targetPoint), 1.0);
      }
      // The heights above and below hold no target there.
      for (int h : {t.height - 1, t.height + 1}) {
        if (h < 1 || h > o.nhts) continue;
        const SceneRecordTruth& n = f.truth[std::size_t(RecordOf(t.set, h, o.nhts) - 1)];
        EXPECT_FALSE(n.target && n.targetPoint == t.targetPoint);
        EXPECT_LT(Value(f, n.record, t.targetPoint), 0.1 * Value(f, t.record, t.targetPoint))
            << "height " << h;
      }
    }
  }
  EXPECT_GT(targets, 3);
}

// Around midnight the echo's shift runs past the end of the axis: its centre goes from the last
// points onto the first from one height to the next, and the values show it there.
TEST(SyntheticScene, EchoFoldsAcrossTheEndsAroundMidnight) {
  const SceneOptions o;
  const SceneFile& f = FirstFile();
  int folded = 0, crossings = 0;
  for (const SceneRecordTruth& t : f.truth) {
    if (t.folded) {
      ++folded;
      EXPECT_TRUE(t.echoCentre - 2.0 * t.echoWidth < 0.5 || t.echoCentre + 2.0 * t.echoWidth > 256.5);
    }
    if (t.height == 1 || !t.echo) continue;
    const SceneRecordTruth& below = f.truth[std::size_t(t.record - 2)];
    if (!below.echo || std::fabs(t.echoCentre - below.echoCentre) < 128.0) continue;
    ++crossings;
    // Where the echo dominates, the values peak at its folded centre on both sides of the ends.
    for (const SceneRecordTruth* r : {&below, &t}) {
      if (!r->clutter && !r->interference && !r->target && r->echoSnrDb > -8.0) {
        EXPECT_LE(AroundAxis(ArgMax(f, r->record), r->echoCentre), 3.0) << "record " << r->record;
      }
    }
  }
  EXPECT_GT(folded, 5);
  EXPECT_GT(crossings, 3);
  // Noon has none: the wind is slow then.
  const SceneFile noon = SyntheticSceneFile(o, 69);
  EXPECT_EQ(std::count_if(noon.truth.begin(), noon.truth.end(), [](const auto& t) { return t.folded; }), 0);
}

// The default day as a whole: clutter in every data set's lowest gates, interference in about a
// fifth of the data sets, a target in about 1 % of records, noise-only gates a fifth to a third.
TEST(SyntheticScene, DefaultDayHoldsEachFeatureInItsShare) {
  const SceneOptions o;
  int records = 0, sets = 0, interferenceSets = 0, targets = 0, noiseOnly = 0, folded = 0;
  for (int file = 0; file < o.files; ++file) {
    const SceneFile f = SyntheticSceneFile(o, file);
    for (const SceneRecordTruth& t : f.truth) {
      ++records;
      targets += t.target;
      noiseOnly += t.noiseOnly;
      folded += t.folded;
      if (t.height == 1) {
        ++sets;
        interferenceSets += t.interference;
        EXPECT_TRUE(t.clutter);
      }
      EXPECT_NEAR(Db(t.noiseLevel / 100.0), 0.0, 1.5);  // the sky's daily swing and the gates' own
    }
  }
  EXPECT_EQ(records, 138 * 300);
  EXPECT_NEAR(double(interferenceSets) / sets, 0.2, 0.06);
  EXPECT_NEAR(double(targets) / records, 0.01, 0.003);
  EXPECT_GT(double(noiseOnly) / records, 0.2);
  EXPECT_LT(double(noiseOnly) / records, 0.33);
  EXPECT_GT(folded, 50);
}

TEST(SyntheticScene, AFileIsTheSameAloneAndInAnyDayAndOtherSeedsDiffer) {
  SceneOptions day;
  SceneOptions shortDay = day;
  shortDay.files = 6;
  EXPECT_EQ(SyntheticSceneFile(day, 5).values, SyntheticSceneFile(shortDay, 5).values);
  EXPECT_NE(SyntheticSceneFile(day, 5).values, SyntheticSceneFile(day, 4).values);
  SceneOptions other = day;
  other.seed = 2;
  EXPECT_NE(SyntheticSceneFile(day, 5).values, SyntheticSceneFile(other, 5).values);
}

TEST(SyntheticScene, OptionsOutsideTheirRangesAreRefused) {
  struct Case {
    const char* name;
    SceneOptions options;
    int file;
  };
  const Case cases[] = {
      {"no data set", {0, 30}, 0}, {"51 heights", {10, 51}, 0},
      {"no file", {10, 30, 0}, 0}, {"file beyond the day", {10, 30, 3}, 3},
      {"negative file", {}, -1},   {"too many files", {10, 30, 10001}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(SyntheticSceneFile(c.options, c.file), std::invalid_argument);
  }
}

}  // namespace
}  // namespace orrimap
