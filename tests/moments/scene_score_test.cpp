// The spectral moments scored on the synthetic day (data/synthetic_scene.h, the default 138 files
// of 10 x 30 records): how often the reported shift lands on the echo, by what else the record
// holds, and how often noise alone is reported as a signal.
//
// The floors are the figures before any cleaning of the spectra (the largest value taken as the
// signal), less 2 points: 44.2 % of the echo's records overall, 29.5 % with clutter, 14.1 % with
// interference, 0.0 % with a target, 78.0 % with none of these; 0.4 % of the noise-only records
// reported as a signal. The cleaning raises them.
#include "tests/data_support/scene_score.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "data/synthetic_scene.h"
#include "moments/spectral_moments.h"

namespace orrimap {
namespace {

using test_support::SceneReport;

// The one call of the moments: each record's shift, whether a signal was reported and its width.
std::vector<SceneReport> ReportsOf(std::span<const SpectrumRecord> records, int nhts,
                                   const MomentOptions& options) {
  (void)nhts;
  std::vector<SceneReport> reports;
  for (const SpectrumRecord& record : records) {
    const RecordMoments m = ComputeRecordMoments(record, options);
    SceneReport r;
    r.signal = (m.flags & (kNoSignal | kTooNarrow)) == 0;
    if (r.signal) {
      r.shift = m.dopplerShift;
      r.width = m.spectralWidth;
    }
    reports.push_back(r);
  }
  return reports;
}

const test_support::SceneScores& DayScores() {
  static const test_support::SceneScores scores = [] {
    const SceneOptions scene;
    MomentOptions options;
    options.averages = kSceneAverages;
    test_support::SceneScores s;
    for (int file = 0; file < scene.files; ++file) {
      const SceneFile f = SyntheticSceneFile(scene, file);
      std::vector<SpectrumRecord> records(f.truth.size());
      std::memcpy(records.data(), f.values.data(), f.values.size() * sizeof(float));
      test_support::AddSceneScores(s, f.truth, ReportsOf(records, scene.nhts, options));
    }
    return s;
  }();
  return scores;
}

TEST(SceneScore, EchoFoundAtLeastAsOftenAsBeforeCleaning) {
  const test_support::SceneScores& s = DayScores();
  SCOPED_TRACE(test_support::SceneScoresText(s));
  struct Case {
    const char* name;
    const test_support::Share& share;
    double floor;
  };
  const Case cases[] = {
      {"all", s.echo, 0.42},
      {"with clutter", s.clutter, 0.27},
      {"with interference", s.interference, 0.12},
      {"with none of these", s.none, 0.76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.share.records, 100);
    EXPECT_GE(c.share.Value(), c.floor);
  }
  EXPECT_GT(s.target.records, 100);
}

TEST(SceneScore, NoiseReportedAsASignalNoMoreOftenThanBeforeCleaning) {
  const test_support::SceneScores& s = DayScores();
  SCOPED_TRACE(test_support::SceneScoresText(s));
  ASSERT_GT(s.noiseReported.records, 5000);
  EXPECT_LE(s.noiseReported.Value(), 0.02);
}

}  // namespace
}  // namespace orrimap
