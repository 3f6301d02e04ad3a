// The synthetic day's scores (tests/data_support/scene_score.h) of the spectral moments: how
// often each record's reported Doppler shift lands on the echo, by what else the record holds,
// and how often noise alone is reported as a signal. The day is the default of
// data/synthetic_scene.h (138 files of 10 x 30 records), made once in memory; its moments are
// computed with the scene's averages (32) under each of a few settings: every step off (the
// single-peak definitions), the defaults, and the defaults with one step off at a time. Not a
// timed benchmark: it prints the scores, and the time the moments took. Arguments are ignored
// (the benchmarks' go to every program scripts/bench runs).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "data/spectrum_record.h"
#include "data/synthetic_scene.h"
#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"
#include "tests/data_support/scene_score.h"

namespace {

using namespace orrimap;
using test_support::SceneReport;

// The one call of the moments: each record's shift, whether a signal was reported and its
// width, from the moments of the file's profiles.
std::vector<SceneReport> ReportsOf(std::span<const SpectrumRecord> records, int nhts,
                                   const MomentOptions& options) {
  const DataSetMoments moments = ComputeRecordsMoments(records, nhts, options);
  std::vector<SceneReport> reports;
  reports.reserve(records.size());
  for (const RecordMoments& m : moments.records) {
    SceneReport r;
    r.signal = (m.flags & (kNoSignal | kTooNarrow)) == 0;
    if (r.signal) {
      r.shift = m.dopplerShift / options.pointStep;
      r.width = m.spectralWidth / options.pointStep;
      r.points = m.signalPoints;
    }
    reports.push_back(r);
  }
  return reports;
}

std::vector<SpectrumRecord> RecordsOf(const std::vector<float>& values) {
  std::vector<SpectrumRecord> records(values.size() / kPointsPerRecord);
  std::memcpy(records.data(), values.data(), records.size() * sizeof(SpectrumRecord));
  return records;
}

struct Setting {
  const char* name;
  MomentOptions options;
};

}  // namespace

int main() {
  using Clock = std::chrono::steady_clock;
  const SceneOptions scene;
  MomentOptions defaults;
  defaults.averages = kSceneAverages;
  const auto with = [&](auto change) {
    MomentOptions o = defaults;
    change(o);
    return o;
  };
  const Setting settings[] = {
      {"every step off (--plain)", PlainMomentOptions(defaults)},
      {"the defaults", defaults},
      {"the defaults, --clutter 0", with([](MomentOptions& o) { o.clutter = 0; })},
      {"the defaults, --interference off", with([](MomentOptions& o) { o.interference = false; })},
      {"the defaults, --min-noise-points 0", with([](MomentOptions& o) { o.minNoisePoints = 0; })},
      {"the defaults, --max-peaks 1", with([](MomentOptions& o) { o.maxPeaks = 1; })},
      {"the defaults, --continuity off", with([](MomentOptions& o) { o.continuity = false; })},
  };
  const Clock::time_point start = Clock::now();
  std::vector<SceneFile> files;
  for (int file = 0; file < scene.files; ++file) files.push_back(SyntheticSceneFile(scene, file));
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  std::printf("synthetic day: %d files of %d x %d records, seed %llu (made in %.2f s)\n", scene.files,
              scene.nsets, scene.nhts, static_cast<unsigned long long>(scene.seed),
              seconds(Clock::now() - start));
  for (const Setting& setting : settings) {
    test_support::SceneScores scores;
    Clock::duration computing{};
    for (const SceneFile& f : files) {
      const std::vector<SpectrumRecord> records = RecordsOf(f.values);
      const Clock::time_point before = Clock::now();
      const std::vector<SceneReport> reports = ReportsOf(records, scene.nhts, setting.options);
      computing += Clock::now() - before;
      test_support::AddSceneScores(scores, f.truth, reports);
    }
    std::printf("\nmoments with %s: averages %d, min width %d (%.3f s)\n", setting.name,
                setting.options.averages, setting.options.minWidth, seconds(computing));
    std::fputs(test_support::SceneScoresText(scores).c_str(), stdout);
  }
  return 0;
}
