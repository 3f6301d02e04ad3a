// The spectral moments scored on the synthetic day (data/synthetic_scene.h, the default 138 files
// of 10 x 30 records, 32 spectra averaged): how often the reported shift lands on the echo, by
// what else the record holds, and how often noise alone is reported as a signal.
//
// Two settings. Every step off (the largest value taken as the signal) gave 57.9 % of the echo's
// records overall, 37.1 % with clutter, 26.7 % with interference, 0.7 % with a target, 99.5 %
// with none of these, and 0.4 % of the noise-only records as a signal, one of them 255 points
// wide: its floors lie 1 to 2 points below. The defaults gave 99.9 % overall, 99.9 % with
// clutter (99.9 % where the echo is clear of x = 0, 99.8 % where it lies under the clutter),
// 99.9 % with interference, 96.8 % with a target, 99.8 % with none of these; among the records
// whose echo is not under the clutter 99.9 % overall, 99.8 % with interference and 96.8 % with a
// target; and 0.1 % of the noise-only records as a signal, none wider than 3 points: its floors
// are what the cleaning is for, at least 99 % with clutter, with interference and overall, 95 %
// with a target and 99.7 % with none of these, at most 0.5 % of the noise reported as a signal
// and none of it wider than half the spectrum.
#include "tests/data_support/scene_score.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "data/synthetic_scene.h"
#include "moments/dataset_moments.h"

namespace orrimap {
namespace {

using test_support::SceneReport;
using test_support::SceneScores;

// The one call of the moments: each record's shift, whether a signal was reported, its width.
std::vector<SceneReport> ReportsOf(std::span<const SpectrumRecord> records, int nhts,
                                   const MomentOptions& options) {
  const DataSetMoments moments = ComputeRecordsMoments(records, nhts, options);
  std::vector<SceneReport> reports;
  for (const RecordMoments& m : moments.records) {
    SceneReport r;
    r.signal = (m.flags & (kNoSignal | kTooNarrow)) == 0;
    if (r.signal) {
      r.shift = m.dopplerShift;
      r.width = m.spectralWidth;
      r.points = m.signalPoints;
    }
    reports.push_back(r);
  }
  return reports;
}

SceneScores DayScores(const MomentOptions& options) {
  const SceneOptions scene;
  SceneScores s;
  for (int file = 0; file < scene.files; ++file) {
    const SceneFile f = SyntheticSceneFile(scene, file);
    std::vector<SpectrumRecord> records(f.truth.size());
    std::memcpy(records.data(), f.values.data(), f.values.size() * sizeof(float));
    test_support::AddSceneScores(s, f.truth, ReportsOf(records, scene.nhts, options));
  }
  return s;
}

MomentOptions Averaged(MomentOptions options) {
  options.averages = kSceneAverages;
  return options;
}

struct Floors {
  double all, clutter, clutterClear, interference, target, none;
  double allClear, interferenceClear, targetClear;  // the echo not under the clutter
  double noiseAtMost;                               // share of the noise-only records reported as a signal
  int widestAtMost;                                 // points of the widest region of those
};

void ExpectScores(const SceneScores& s, const Floors& f) {
  SCOPED_TRACE(test_support::SceneScoresText(s));
  struct Case {
    const char* name;
    const test_support::Share& share;
    double floor;
  };
  const Case cases[] = {
      {"all", s.echo, f.all},
      {"with clutter", s.clutter, f.clutter},
      {"with clutter, the echo clear of x = 0", s.clutterClear, f.clutterClear},
      {"with interference", s.interference, f.interference},
      {"with a target", s.target, f.target},
      {"with none of these", s.none, f.none},
      {"the echo not under the clutter", s.echoClear, f.allClear},
      {"with interference, the echo not under the clutter", s.interferenceClear, f.interferenceClear},
      {"with a target, the echo not under the clutter", s.targetClear, f.targetClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.share.records, 200);
    EXPECT_GE(c.share.Value(), c.floor);
  }
  ASSERT_GT(s.noiseReported.records, 5000);
  EXPECT_LE(s.noiseReported.Value(), f.noiseAtMost);
  EXPECT_LE(s.widestNoiseRegion, f.widestAtMost);
}

TEST(SceneScore, EveryStepOffScoresAsTheLargestValueDoes) {
  ExpectScores(DayScores(Averaged(PlainMomentOptions())),
               {0.56, 0.35, 0.33, 0.25, 0.0, 0.98, 0.58, 0.25, 0.0, 0.01, 256});
}

TEST(SceneScore, TheCleaningFindsTheEchoUnderClutterInterferenceAndTargets) {
  ExpectScores(DayScores(Averaged({})), {0.99, 0.99, 0.99, 0.99, 0.95, 0.997, 0.99, 0.99, 0.95, 0.005, 128});
}

}  // namespace
}  // namespace orrimap
