#include "data/synthetic_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/utc_text.h"
#include "data/portable_math.h"
#include "data/spectrum_bytes.h"
#include "data/spectrum_record.h"
#include "data/split_mix64.h"
#include "data/synthetic_scene_weather.h"

namespace orrimap {
namespace {

using portable::Exp;
using portable::FromDb;
using portable::kLn2;
using portable::Log;
using portable::ToDb;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A line reaches this many standard deviations either side of its centre; beyond, even the
// clutter's 60 dB core lies below 1e-15 of the noise.
constexpr double kReach = 10.0;
// A record holds a target with this chance; some draws find no room for one (an echo too strong
// to outshine within 35 dB, or no free point), which leaves about 1 %.
constexpr double kTargetChance = 0.011;

// The expected power of each point (point p at p - 1), the noise not included.
using Powers = std::array<double, kPointsPerRecord>;

double Symmetric(SplitMix64& random) { return 2.0 * random.Uniform() - 1.0; }
double Between(SplitMix64& random, double lo, double hi) { return lo + (hi - lo) * random.Uniform(); }
// Uniform in (0, 1): never 0, so that its logarithm is finite.
double OpenUniform(SplitMix64& random) { return (double(random.Next() >> 11) + 0.5) * 0x1.0p-53; }

// The mean of kSceneAverages unit exponential draws (a chi-square of 64 degrees of freedom over
// 64): minus the logarithm of the product of as many uniforms, over their number. The product is
// brought back to [0.5, 1) every 16 factors (exactly, by frexp) so that it never underflows.
double MeanOfExponentials(SplitMix64& random) {
  double product = 1.0;
  int exponent = 0;
  for (int i = 1; i <= kSceneAverages; ++i) {
    product *= OpenUniform(random);
    if (i % 16 == 0) {
      int e = 0;
      product = std::frexp(product, &e);
      exponent += e;
    }
  }
  return -(Log(product) + double(exponent) * kLn2) / kSceneAverages;
}

// The point 1..256 that point number p (any whole number) is on the periodic axis.
int OnAxis(int p) { return 1 + (((p - 1) % kPointsPerRecord) + kPointsPerRecord) % kPointsPerRecord; }
// The distance from point a to point b the short way round, 0..128.
double AroundAxis(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, kPointsPerRecord - d);
}

// The sum of a Gaussian line of peak 1 over the points, and, with `powers`, the line of peak
// `peak` added to them. `centre` is a point number (fractional), the axis periodic.
// The interference line's standard deviation in points.
constexpr double kInterferenceSd = 0.7;

double GaussianLine(double centre, double sd, double peak = 1.0, Powers* powers = nullptr) {
  const int nearest = int(std::floor(centre + 0.5));
  const int reach = int(std::ceil(kReach * sd));
  double sum = 0.0;
  for (int k = -reach; k <= reach; ++k) {
    const double d = (nearest + k - centre) / sd;
    const double value = peak * Exp(-0.5 * d * d);
    sum += value;
    if (powers) (*powers)[std::size_t(OnAxis(nearest + k) - 1)] += value;
  }
  return sum;
}

void CheckOptions(const SceneOptions& o, int file) {
  if (o.nsets < 1 || o.nsets > kMaxSets || o.nhts < 1 || o.nhts > kMaxHeights)
    throw std::invalid_argument("nsets and nhts must each lie in 1.." + std::to_string(kMaxSets));
  if (o.files < 1 || o.files > kMaxSceneFiles)
    throw std::invalid_argument("files must lie in 1.." + std::to_string(kMaxSceneFiles));
  if (file < 0 || file >= o.files)
    throw std::invalid_argument("file " + std::to_string(file) + " is not one of the day's");
}

// What is the same for every height of a data set.
struct SetState {
  double hours = 0;          // since the scene's start
  double noiseDb = 0;        // the data set's own scatter of the noise level
  double clutterFadeDb = 0;  // per gate
  double clutterSd = 0;
  const SceneWeather::Episode* interference = nullptr;
  double interferenceDb = 0;
  int echoTop = 0;
};

SetState DrawSet(const SceneWeather& weather, const SceneOptions& o, int file, int set, SplitMix64& random) {
  SetState s;
  s.hours = double(SceneFileTime(file) + kSceneSetInterval * (set - 1) - kSceneStart) / 3600.0;
  s.noiseDb = 0.15 * Symmetric(random);
  s.clutterFadeDb = 6.0 + 0.5 * Symmetric(random);
  s.clutterSd = Between(random, 0.5, 0.7);
  s.interference = weather.InterferenceAt(s.hours);
  s.interferenceDb =
      s.interference ? std::clamp(s.interference->levelDb + 0.5 * Symmetric(random), 10.0, 25.0) : kNaN;
  s.echoTop = weather.EchoTop(s.hours, o.nhts);
  return s;
}

// The lines of one record, added to `powers`, and its truth but for the record's numbers.
SceneRecordTruth DrawRecord(const SceneWeather& weather, const SceneOptions& o, const SetState& s, int height,
                            Powers& powers, SplitMix64& random) {
  SceneRecordTruth t;
  t.height = height;
  const double up = o.nhts > 1 ? double(height - 1) / double(o.nhts - 1) : 0.0;
  t.noiseLevel = 100.0 * FromDb(weather.NoiseDb(height, s.hours) + s.noiseDb);
  const double n = t.noiseLevel;

  // The echo, up to the echo top.
  t.echo = height <= s.echoTop;
  double echoPeakDb = -std::numeric_limits<double>::infinity();
  t.echoCentre = t.echoWidth = t.echoSnrDb = kNaN;
  if (t.echo) {
    const double x = weather.EchoShift(up, s.hours) + 0.4 * Symmetric(random);
    // The point number of x, folded into [1, 257).
    const double a = x + 127.0;
    t.echoCentre = 1.0 + (a - kPointsPerRecord * std::floor(a / kPointsPerRecord));
    t.echoWidth = std::clamp(weather.EchoWidth(up, s.hours) + 0.3 * Symmetric(random), 2.0, 6.0);
    const double bottom = weather.BottomSnrDb(s.hours);
    const double snrDb =
        bottom +
        (SceneWeather::kEchoTopSnrDb - bottom) * double(height - 1) / double(std::max(s.echoTop - 1, 1)) +
        1.5 * Symmetric(random);
    const double peak = kPointsPerRecord * n * FromDb(snrDb) / GaussianLine(t.echoCentre, t.echoWidth);
    const double power = GaussianLine(t.echoCentre, t.echoWidth, peak, &powers);
    t.echoSnrDb = ToDb(power / (kPointsPerRecord * n));
    echoPeakDb = ToDb(peak / n);
    t.folded = t.echoCentre - 2.0 * t.echoWidth < 0.5 || t.echoCentre + 2.0 * t.echoWidth > 256.5;
  }

  // Ground clutter at x = 0, with skirts 50 dB below its core.
  t.clutterDb = 60.0 - s.clutterFadeDb * (height - 1) + (height > 1 ? 0.5 * Symmetric(random) : 0.0);
  t.clutter = t.clutterDb > 0.0;
  if (t.clutterDb > -40.0) GaussianLine(128.0, s.clutterSd, n * FromDb(t.clutterDb), &powers);
  if (t.clutterDb > 0.0) GaussianLine(128.0, 2.0, n * FromDb(t.clutterDb - 50.0), &powers);

  // Interference: a line at one point, the same in every height of the data set, leaking into
  // the points beside it as a transmitter's line between two frequency bins does.
  t.interference = s.interference != nullptr;
  t.interferenceDb = kNaN;
  if (t.interference) {
    t.interferencePoint = s.interference->point;
    t.interferenceDb = s.interferenceDb;
    GaussianLine(double(t.interferencePoint), kInterferenceSd, n * FromDb(t.interferenceDb), &powers);
  }

  // Now and then an aircraft or a bird, stronger than the echo, well away from it, from the
  // clutter and from the interference.
  t.targetDb = kNaN;
  if (random.Uniform() < kTargetChance) {
    const double lowestDb = std::max(15.0, echoPeakDb + 3.0);
    const double db = Between(random, lowestDb, 35.0);
    const double sd = Between(random, 0.7, 1.5);
    const double offset = 0.3 * Symmetric(random);
    for (int attempt = 0; attempt < 64 && lowestDb <= 35.0; ++attempt) {
      const int point = 1 + int(random.Uniform() * kPointsPerRecord);
      if (std::abs(point - 128) < 8) continue;
      if (t.echo && AroundAxis(point, t.echoCentre) < 3.0 * t.echoWidth + 4.0) continue;
      if (t.interference && AroundAxis(point, t.interferencePoint) < 3.0) continue;
      t.target = true;
      t.targetPoint = point;
      t.targetDb = db;
      GaussianLine(point + offset, sd, n * FromDb(db), &powers);
      break;
    }
  }
  t.noiseOnly = !t.echo && !t.clutter && !t.interference && !t.target;
  return t;
}

}  // namespace

std::int64_t SceneFileTime(int file) { return kSceneStart + kSceneFileInterval * file; }

std::string SceneFileName(int file) {
  std::string name;
  for (char c : UtcDateTimeText(SceneFileTime(file))) {
    if (c == ' ')
      name += '_';
    else if (c != '-' && c != ':')
      name += c;
  }
  return name + ".tl";
}

std::string SceneHeader(const SceneOptions& options, int file) {
  std::string text = "ORRIMAP synthetic scene " + IsoUtcText({SceneFileTime(file), 0}) +
                     " nsets=" + std::to_string(options.nsets) + " nhts=" + std::to_string(options.nhts) +
                     " seed=" + std::to_string(options.seed);
  text.resize(kHeaderBytes, ' ');
  return text;
}

SceneFile SyntheticSceneFile(const SceneOptions& options, int file) {
  CheckOptions(options, file);
  const SceneWeather weather(options.seed);
  // The file's own generator, seeded from the day's seed and its number.
  SplitMix64 random(SplitMix64(options.seed ^ (0xF11E5EEDull * std::uint64_t(file + 1))).Next());
  SceneFile scene;
  const std::size_t records = std::size_t(options.nsets) * std::size_t(options.nhts);
  scene.values.reserve(records * kPointsPerRecord);
  scene.truth.reserve(records);
  for (int set = 1; set <= options.nsets; ++set) {
    const SetState s = DrawSet(weather, options, file, set, random);
    for (int height = 1; height <= options.nhts; ++height) {
      Powers powers{};
      SceneRecordTruth t = DrawRecord(weather, options, s, height, powers, random);
      t.set = set;
      t.record = RecordOf(set, height, options.nhts);
      for (double power : powers)
        scene.values.push_back(static_cast<float>((t.noiseLevel + power) * MeanOfExponentials(random)));
      scene.truth.push_back(t);
    }
  }
  return scene;
}

std::vector<std::uint8_t> SceneFileBytes(const SceneOptions& options, int file, const SceneFile& scene) {
  return SpectrumFileBytes(scene.values, options.header ? SceneHeader(options, file) : std::string());
}

}  // namespace orrimap
