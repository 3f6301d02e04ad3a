// The synthetic day's scores (tests/data_support/scene_score.h) of the spectral moments: how
// often each record's reported Doppler shift lands on the echo, by what else the record holds,
// and how often noise alone is reported as a signal. The day is the default of
// data/synthetic_scene.h (138 files of 10 x 30 records), made in memory; the moments those of
// the scene's settings (32 spectra averaged, the minimum width 3). Not a timed benchmark: it
// prints the scores, and the time the day and its moments took. Arguments are ignored (the
// benchmarks' go to every program scripts/bench runs).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "data/spectrum_record.h"
#include "data/synthetic_scene.h"
#include "moments/spectral_moments.h"
#include "tests/data_support/scene_score.h"

namespace {

using namespace orrimap;
using test_support::SceneReport;

// The one call of the moments: each record's shift, whether a signal was reported and its
// width. A profile's steps (interference, continuity with height) would need `nhts`.
std::vector<SceneReport> ReportsOf(std::span<const SpectrumRecord> records, int nhts,
                                   const MomentOptions& options) {
  (void)nhts;
  std::vector<SceneReport> reports;
  reports.reserve(records.size());
  for (const SpectrumRecord& record : records) {
    const RecordMoments m = ComputeRecordMoments(record, options);
    SceneReport r;
    r.signal = (m.flags & (kNoSignal | kTooNarrow)) == 0;
    if (r.signal) {
      r.shift = m.dopplerShift / options.pointStep;
      r.width = m.spectralWidth / options.pointStep;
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

}  // namespace

int main() {
  using Clock = std::chrono::steady_clock;
  const SceneOptions scene;
  MomentOptions moments;
  moments.averages = kSceneAverages;
  test_support::SceneScores scores;
  Clock::duration making{}, computing{};
  for (int file = 0; file < scene.files; ++file) {
    const Clock::time_point start = Clock::now();
    const SceneFile f = SyntheticSceneFile(scene, file);
    const std::vector<SpectrumRecord> records = RecordsOf(f.values);
    const Clock::time_point made = Clock::now();
    const std::vector<SceneReport> reports = ReportsOf(records, scene.nhts, moments);
    computing += Clock::now() - made;
    making += made - start;
    test_support::AddSceneScores(scores, f.truth, reports);
  }
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  std::printf("synthetic day: %d files of %d x %d records, seed %llu (made in %.2f s)\n", scene.files,
              scene.nsets, scene.nhts, static_cast<unsigned long long>(scene.seed), seconds(making));
  std::printf("moments: averages %d, min width %d (%.3f s)\n", moments.averages, moments.minWidth,
              seconds(computing));
  std::fputs(test_support::SceneScoresText(scores).c_str(), stdout);
  return 0;
}
