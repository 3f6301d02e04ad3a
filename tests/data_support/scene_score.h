#pragma once
// How well a record's reported signal finds the synthetic scene's echo (data/synthetic_scene.h):
// the share of the echo's records whose reported Doppler shift lands on it, overall and where
// clutter, interference or a target share the record, and how often noise alone is reported as
// a signal. Whatever computes the moments hands in one report per record; the truth says what
// each record holds.
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "data/synthetic_scene.h"

namespace orrimap::test_support {

// What was reported for one record.
struct SceneReport {
  // The signal's Doppler shift in points, folded into [-127.5, 128.5); NaN when none.
  double shift = std::numeric_limits<double>::quiet_NaN();
  bool signal = false;  // a signal was reported (its moments are defined)
  double width = 0;     // the signal's spectral width in points
  int points = 0;       // the signal region's width in points
};

// A shift lands on the echo when it lies within this many points of the truth's centre
// (x = centre - 128), the short way round the axis.
constexpr double kOnEchoPoints = 1.0;

// Hits among records; the share is NaN when there are none.
struct Share {
  int records = 0;
  int hits = 0;
  double Value() const {
    return records > 0 ? double(hits) / records : std::numeric_limits<double>::quiet_NaN();
  }
};

struct SceneScores {
  // Among the records with an echo: the shift on the echo.
  Share echo;           // all of them
  Share clutter;        // with clutter above the noise
  Share clutterClear;   // of those, the echo clear of x = 0 (beyond 3 sd + 2 points of it)
  Share clutterOnZero;  // of those, the echo on x = 0, under the clutter (within 3 sd + 2 points)
  Share interference;   // with an interference line
  Share target;         // with a target
  Share none;           // with none of the three
  Share folded;         // whose echo crosses the ends of the axis
  // The same three among the records whose echo is not under the clutter (clear of x = 0, or no
  // clutter above the noise): what a notch at zero Doppler leaves to be found.
  Share echoClear, interferenceClear, targetClear;
  // Among the noise-only records: a signal reported, and the widest region of those reported,
  // in points.
  Share noiseReported;
  int widestNoiseRegion = 0;
};

// Whether `shift` lands on the echo of `truth` (false when it has none or the shift is NaN).
bool LandsOnEcho(const SceneRecordTruth& truth, double shift);

// Adds the records of one file to `scores`: truth[i] and reports[i] are the same record. Throws
// std::invalid_argument when their counts differ.
void AddSceneScores(SceneScores& scores, std::span<const SceneRecordTruth> truth,
                    std::span<const SceneReport> reports);

// The scores as lines a person reads: each share as a percentage with its counts.
std::string SceneScoresText(const SceneScores& scores);

// The truth CSV (SceneTruthCsv) read back; throws std::runtime_error naming the line of a row
// that does not fit its columns.
std::vector<SceneRecordTruth> ParseSceneTruthCsv(const std::string& text);

}  // namespace orrimap::test_support
