#pragma once
// Profiles as a profiler records them, every ingredient of the cleaning steps drawn at random:
// exponential noise averaged over several spectra, echoes whose shift drifts with height (fast
// enough to fold across the ends), ground clutter at x = 0, an interference line that stays at
// one point, a lone strong target at one height, heights of noise alone, negative offsets,
// values in whole steps (ties) and infinities.
#include <cmath>
#include <limits>
#include <vector>

#include "data/spectrum_record.h"
#include "tests/data_support/random.h"

namespace orrimap::test_support {

inline std::vector<SpectrumRecord> RandomProfile(Random& random, int heights) {
  const auto chance = [&](double p) { return random.Unit() < p; };
  const double floor = random.Uniform(0.5, 50);
  const int averages = 1 << random.Between(0, 5);
  const double drift = random.Uniform(-40, 40);
  const double centre = random.Uniform(0, 257);
  const double sigma = random.Uniform(0.4, 8);
  const bool echo = chance(0.85);
  const bool second = chance(0.3);
  const double secondCentre = random.Uniform(0, 257);
  const double secondDrift = random.Uniform(-10, 10);
  const bool clutter = chance(0.5);
  const double clutterSigma = random.Uniform(0.3, 1.2);
  const bool interference = chance(0.5);
  const int line = int(random.Between(1, kPointsPerRecord));
  const bool lineTwoPoints = chance(0.3);
  const int target = chance(0.4) ? int(random.Below(std::size_t(heights))) : -1;
  const double offset = chance(0.15) ? -floor * random.Uniform(0.2, 2) : 0.0;
  const bool steps = chance(0.1);
  std::vector<SpectrumRecord> profile(static_cast<std::size_t>(heights));
  for (int h = 0; h < heights; ++h) {
    std::vector<double> v(kPointsPerRecord);
    for (double& x : v) {
      double sum = 0;
      for (int i = 0; i < averages; ++i) sum -= std::log(1 - random.Unit());
      x = floor * sum / averages;
    }
    const auto add = [&](double amplitude, double at, double sd) {
      for (int p = 1; p <= kPointsPerRecord; ++p) {
        const double d = std::remainder(p - at, 256.0);
        v[std::size_t(p - 1)] += amplitude * std::exp(-d * d / (2 * sd * sd));
      }
    };
    if (!chance(0.15)) {  // else a height of noise alone
      if (echo) add(floor * std::pow(10.0, random.Uniform(-0.5, 3)), centre + drift * h, sigma);
      if (second) add(floor * std::pow(10.0, random.Uniform(-0.5, 2)), secondCentre + secondDrift * h, 2);
    }
    if (clutter && chance(0.8)) add(floor * std::pow(10.0, random.Uniform(0, 6)), 128, clutterSigma);
    if (interference && chance(0.8)) {
      const double top = floor * std::pow(10.0, random.Uniform(0.5, 3));
      v[std::size_t(line - 1)] += top;
      if (lineTwoPoints) v[std::size_t(line % kPointsPerRecord)] += top / 2;
    }
    if (h == target) add(floor * std::pow(10.0, random.Uniform(3, 5)), random.Uniform(0, 257), 1.5);
    for (int p = 0; p < kPointsPerRecord; ++p) {
      double x = v[std::size_t(p)] + offset;
      if (steps) x = std::round(x / floor);
      profile[std::size_t(h)][std::size_t(p)] = static_cast<float>(x);
    }
    if (chance(0.03))
      profile[std::size_t(h)][random.Below(kPointsPerRecord)] =
          chance(0.5) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return profile;
}

}  // namespace orrimap::test_support
