#include "data/synthetic_scene_weather.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/portable_math.h"
#include "data/split_mix64.h"

namespace orrimap {
namespace {

using portable::Cos;
using portable::Exp;
using portable::kPi;
using portable::Sin;

constexpr double kDay = 24.0;
constexpr int kEpisodes = 6;  // one in each slot of 4 hours
constexpr int kSources = 3;   // transmitters, each on its own point

double Symmetric(SplitMix64& random) { return 2.0 * random.Uniform() - 1.0; }
double Between(SplitMix64& random, double lo, double hi) { return lo + (hi - lo) * random.Uniform(); }

// The daily swing, 1 at `peakHour` and -1 twelve hours later.
double Daily(double hours, double peakHour) { return Cos(2.0 * kPi * (hours - peakHour) / kDay); }

// The hour of the day, 0..24.
double HourOfDay(double hours) { return hours - kDay * std::floor(hours / kDay); }

}  // namespace

SceneWeather::SceneWeather(std::uint64_t seed) {
  // The day's own generator, apart from those of the files.
  SplitMix64 random(seed ^ 0x5CE7E0DA7A11D4E5ull);
  for (double& db : gateDb_) db = 0.3 * Symmetric(random);
  topPhase_ = Between(random, 0.0, 2.0 * kPi);
  wavePhase_ = Between(random, 0.0, 2.0 * kPi);
  jetHour_ = 0.5 + 0.3 * Symmetric(random);
  turn_ = 0.2 * Symmetric(random);
  std::array<int, kSources> sources{};
  for (int& point : sources) {
    // Never near the clutter at point 128.
    do point = 1 + int(random.Uniform() * kPointsPerRecord);
    while (std::abs(point - 128) < 10);
  }
  const double slot = kDay / kEpisodes;
  for (int k = 0; k < kEpisodes; ++k) {
    Episode e;
    const double length = Between(random, 25.0, 75.0) / 60.0;
    // The first starts with the day, so that the day's first file holds one.
    e.start = k * slot + (k == 0 ? 0.0 : Between(random, 0.0, slot - length));
    e.end = e.start + length;
    e.point = sources[std::size_t(k % kSources)];
    e.levelDb = Between(random, 10.0, 25.0);
    episodes_.push_back(e);
  }
}

double SceneWeather::NoiseDb(int height, double hours) const {
  return Daily(hours, 13.0) + gateDb_[std::size_t(height - 1)];
}

int SceneWeather::EchoTop(double hours, int nhts) const {
  const double share = 0.68 + 0.2 * Daily(hours, 14.0) + 0.04 * Sin(2.0 * kPi * hours / 5.3 + topPhase_);
  return std::clamp(int(std::floor(share * nhts + 0.5)), 1, nhts);
}

double SceneWeather::BottomSnrDb(double hours) const { return 16.0 + 4.0 * Daily(hours, 14.0); }

double SceneWeather::EchoShift(double up, double hours) const {
  // The hours from the jet's peak, -12..12.
  double fromJet = HourOfDay(hours) - jetHour_;
  fromJet -= kDay * std::floor((fromJet + 12.0) / kDay);
  const double jetCore = (up - 0.4) / 0.28;
  const double jet = 150.0 * Exp(-(fromJet / 2.2) * (fromJet / 2.2)) * Exp(-jetCore * jetCore);
  const double speed = 20.0 + 45.0 * up + jet;
  // Along the beam at the jet's core when the jet peaks; the wind veers once a day.
  const double direction = turn_ - 0.35 + 1.3 * (up - 0.4) + 2.0 * kPi * (hours - jetHour_) / kDay;
  const double wave = 3.0 * Sin(2.0 * kPi * hours / 1.7 + wavePhase_) * up;
  return speed * Cos(direction) + wave;
}

double SceneWeather::EchoWidth(double up, double hours) const {
  return std::clamp(2.0 + 3.0 * up + 0.8 * std::max(0.0, Daily(hours, 14.0)), 2.0, 6.0);
}

const SceneWeather::Episode* SceneWeather::InterferenceAt(double hours) const {
  const double hour = HourOfDay(hours);
  for (const Episode& e : episodes_)
    if (hour >= e.start && hour < e.end) return &e;
  return nullptr;
}

}  // namespace orrimap
