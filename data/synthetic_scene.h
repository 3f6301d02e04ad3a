#pragma once
// A synthetic day of a profiling radar, to try the cleaning of the spectra on and to score it:
// files of NSets x NHts records that hold what a real profiler records, each record with its
// truth. Every record is the average of 32 spectra: each point's value is its expected power
// (noise plus whatever lines lie there) times the mean of 32 unit exponential draws, a scaled
// chi-square of 64 degrees of freedom. The lines, each as strong as on a real profiler:
//  - the atmospheric echo: a Gaussian line of standard deviation 2 to 6 points (wider higher up
//    and in the afternoon), its SNR falling with height from 12..20 dB at the first gate to about
//    -8 dB at the echo top, its Doppler shift turning with height and drifting with the time;
//    a low-level jet around midnight drives it across the ends of the axis (folding). Above the
//    echo top, which rises in the afternoon and sinks at night, there is no echo;
//  - ground clutter at x = 0 (point 128): a Gaussian core of sd 0.5 to 0.7 points, 60 dB above
//    the noise at the first gate and about 6 dB less each gate up (with skirts 50 dB below the
//    core, sd 2 points), until it is below the noise;
//  - radio interference in episodes over about a fifth of the day: a line of sd 0.7 points (its leakage into
//  the points beside it) at one
//    fixed point (never near 128), 10 to 25 dB above the noise, through every height of a data set;
//  - now and then (about 1 % of records) an aircraft or a bird: a line of sd 0.7 to 1.5 points,
//    15 to 35 dB above the noise and stronger than the echo there, at one height only, well
//    away from the echo's shift, from x = 0 and from the interference.
// The day starts 2027-01-01 00:00:00 UTC; file k (from 0) begins k x 626 s later (138 files a
// day, about 10 minutes apart), and its data set s 60 (s - 1) s after that. The day begins inside
// the first interference episode and under the jet, so that one file alone holds every line.
// The same options give the same bytes on every machine: the random numbers come from
// SplitMix64 and every function from data/portable_math.h. Each file draws from a generator of
// its own, so any file of a day can be made alone.
#include <cstdint>
#include <string>
#include <vector>

#include "base/safe_file.h"

namespace orrimap {

struct SceneOptions {
  int nsets = 10;       // data sets per file, 1..50
  int nhts = 30;        // heights per data set, 1..50
  int files = 138;      // files of the day, 1..kMaxSceneFiles (more than 138 run on into the next day)
  bool header = false;  // begin each file with the 128-byte header block
  std::uint64_t seed = 1;
};
constexpr int kMaxSceneFiles = 10000;
constexpr std::int64_t kSceneStart = 1798761600;  // 2027-01-01 00:00:00 UTC
constexpr std::int64_t kSceneFileInterval = 626;  // seconds from one file to the next
constexpr std::int64_t kSceneSetInterval = 60;    // seconds from one data set to the next
constexpr int kSceneAverages = 32;                // spectra averaged into each record

// What was drawn into one record. A quantity that does not apply is NaN (a number) or 0 (a
// point, numbered from 1).
struct SceneRecordTruth {
  int record = 0, set = 0, height = 0;
  double noiseLevel = 0;  // N: the expected value of a point holding noise alone
  bool echo = false;
  double echoCentre = 0;  // the point number of the line's centre, fractional, in [1, 257)
  double echoWidth = 0;   // its standard deviation in points
  double echoSnrDb = 0;   // 10 log10(P / (256 N)), P the line's power summed over the points
  // The clutter core's peak over N in dB (also where that is below 0); `clutter` when above 0.
  bool clutter = false;
  double clutterDb = 0;
  bool interference = false;
  int interferencePoint = 0;
  double interferenceDb = 0;  // the line's value over N
  bool target = false;
  int targetPoint = 0;     // the point nearest its centre
  double targetDb = 0;     // its peak over N
  bool noiseOnly = false;  // none of the four lines
  bool folded = false;     // the echo's centre +- 2 sd crosses the ends of the axis
};

// The values of a file in record order (record r, point p at (r - 1) x 256 + p - 1; all finite
// and positive) and the truth of each record.
struct SceneFile {
  std::vector<float> values;
  std::vector<SceneRecordTruth> truth;
};

// The time of file `file` (from 0), seconds since 1970-01-01 00:00:00 UTC.
std::int64_t SceneFileTime(int file);
// Its name: the time as %Y%m%d_%H%M%S, then ".tl" ("20270101_001026.tl"), as --time
// name:%Y%m%d_%H%M%S reads it.
std::string SceneFileName(int file);
// The 128 header bytes: "ORRIMAP synthetic scene 2027-01-01T00:10:26Z nsets=.. nhts=.. seed=.."
// padded with spaces.
std::string SceneHeader(const SceneOptions& options, int file);

// File `file` of the day (0 <= file < options.files). Throws std::invalid_argument for options
// outside their ranges.
SceneFile SyntheticSceneFile(const SceneOptions& options, int file);

// The file's bytes: the header block when asked for, then every value big-endian.
std::vector<std::uint8_t> SceneFileBytes(const SceneOptions& options, int file, const SceneFile& scene);

// The truth as CSV: a line of column names, then one line per record: record, set, height,
// echo, echo_centre, echo_width, echo_snr_db, clutter, interference, interference_point, target,
// target_point, noise_only, folded, noise_level, clutter_db, interference_db, target_db. Flags
// are 1 or 0; what does not apply is empty; numbers are written as C's %.9g (a '.' in every
// locale).
std::string SceneTruthCsv(const std::vector<SceneRecordTruth>& truth);

// The name of the truth beside the spectrum file `path`: its extension replaced by
// ".truth.csv" ("day/run.tl" gives "day/run.truth.csv").
std::string SceneTruthPath(const std::string& path);

// Writes file `file` of the day to `path` and its truth to SceneTruthPath(path), each through
// the safe writer (base/safe_file.h), both targets checked before either is written: a device,
// FIFO, socket or folder is refused (OutputRefused); an existing file is replaced only with
// WhenExists::Replace, otherwise OutputExists. Failures throw with the system's reason; an
// existing file then keeps its content.
void WriteSceneFile(const std::string& path, const SceneOptions& options, int file,
                    WhenExists whenExists = WhenExists::Refuse);

// Writes the day: options.files files named SceneFileName in `folder` (made when it does not
// exist), each with its truth beside it and its modification time set to its time. Every target
// is checked, as above, before the folder is made or anything is written.
void WriteSceneDay(const std::string& folder, const SceneOptions& options,
                   WhenExists whenExists = WhenExists::Refuse);

}  // namespace orrimap
