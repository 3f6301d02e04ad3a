#include "moments/spectral_moments.h"

#include <cmath>
#include <limits>
#include <optional>

#include "data/portable_math.h"
#include "moments/moment_arithmetic.h"
#include "moments/record_peaks.h"
#include "moments/sorted_values.h"

namespace orrimap {
namespace detail {

constexpr int kCount = kPointsPerRecord;

int NoiseMinimum(int minNoisePoints) {
  const int m = minNoisePoints < 0 ? 0 : minNoisePoints > kCount ? kCount : minNoisePoints;
  return m <= 1 ? 0 : m;
}

// Running sums; the first k that fails ends the noise once k has reached the minimum (the
// points below it are noise whatever the test says), and the test goes on below the minimum
// only to tell whether it would have stopped there.
NoiseEstimate EstimateNoise(const SpectrumRecord& sorted, int averages, int minimum) {
  const double rise = sorted[0] < 0.0f ? -double(sorted[0]) : 0.0;
  const double c = 1.0 + 1.0 / averages;
  double s1 = 0.0;
  double s2 = 0.0;
  int n = kCount;
  int tested = kCount;
  for (int k = 1; k <= kCount; ++k) {
    const double y = double(sorted[k - 1]) + rise;
    const double t1 = s1 + y;
    const double t2 = s2 + y * y;
    if (!(double(k) * t2 <= c * (t1 * t1))) {
      if (tested == kCount) tested = k - 1;
      if (k >= minimum) {
        n = k - 1 < minimum ? minimum : k - 1;
        if (n == k) s1 = t1;  // the minimum itself ends here: point k is noise
        break;
      }
    }
    s1 = t1;
    s2 = t2;
  }
  NoiseEstimate noise;
  noise.points = n;
  noise.testPoints = tested;
  if (n == 0) return noise;  // only where infinities of both signs make the first sum NaN
  if (rise != 0.0) {
    // The mean of the values as loaded; without a rise it is s1 itself.
    s1 = 0.0;
    for (int i = 0; i < n; ++i) s1 += double(sorted[i]);
  }
  noise.level = s1 / n;
  noise.max = double(sorted[n - 1]) + 0.0;  // +0 for a zero of either sign
  double squares = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = double(sorted[i]) - noise.level;
    squares += d * d;
  }
  noise.std = std::sqrt(squares / n);
  return noise;
}

RegionMoments MomentsOfRegion(const SpectrumRecord& values, int first, int width, int x0, double level) {
  double power = 0.0;
  double sx = 0.0;
  for (int j = 0; j < width; ++j) {
    const double s = double(values[(first + j) & (kCount - 1)]) - level;
    power += s;
    sx += double(x0 + j) * s;
  }
  const double m1 = sx / power;
  double m2 = 0.0;
  double m3 = 0.0;
  double m4 = 0.0;
  for (int j = 0; j < width; ++j) {
    const double s = double(values[(first + j) & (kCount - 1)]) - level;
    const double dx = double(x0 + j) - m1;
    const double d2 = dx * dx;
    m2 += d2 * s;
    m3 += d2 * dx * s;
    m4 += d2 * d2 * s;
  }
  const double variance = m2 / power;
  const double w = std::sqrt(variance);
  RegionMoments r;
  r.power = power;
  r.snrDb = level > 0.0 ? 10.0 * std::log10(power / (kCount * level)) : kNaN;
  r.shift = Fold(m1);
  r.width = w;
  r.skewness = m3 / (power * variance * w);
  r.kurtosis = m4 / (power * variance * variance);
  return r;
}

// m1 lies within the region's unwrapped coordinates, at most 255 points from a point of
// -127..128, so one turn of 256 always suffices; a value just below -127.5 that rounds up to
// 128.5 on the turn is that same place, -127.5.
BridgeLine::BridgeLine(double from, double to) : from_(from), to_(to), inDecibels_(from > 0.0 && to > 0.0) {
  if (inDecibels_) logRatio_ = portable::Log(to / from);
}

double BridgeLine::At(double t) const {
  return inDecibels_ ? from_ * portable::Exp(t * logRatio_) : from_ + (to_ - from_) * t;
}

double Fold(double m1) {
  if (m1 < -127.5)
    m1 += 256.0;
  else if (m1 >= 128.5)
    m1 -= 256.0;
  return m1 >= 128.5 ? -127.5 : m1;
}

double Unfold(double shift, double previous, double turn) {
  const double turns = std::round((previous - shift) / turn);
  return shift + turns * turn;
}

}  // namespace detail

RecordMoments ComputeRecordMoments(const SpectrumRecord& values, const MomentOptions& options) {
  using namespace detail;
  SpectrumRecord sorted;
  SortRecordValues(values, sorted);
  const NoiseEstimate noise = EstimateNoise(sorted, options.averages, 0);

  RecordMoments m;
  m.noiseLevel = noise.level;
  m.noiseMax = noise.max;
  m.noiseStd = noise.std;
  m.noisePoints = noise.points;
  if (sorted[0] < 0.0f) m.flags |= kNegativeValue;
  if (noise.level <= 0.0) m.flags |= kNoiseNotPositive;
  m.signalPower = m.snrDb = m.dopplerShift = m.spectralWidth = m.skewness = m.kurtosis = kNaN;

  const std::optional<Region> region = RegionOfLargest(values, noise.max);
  if (!region) {
    m.flags |= kNoSignal;
    return m;
  }
  SetRegionPoints(m, *region);
  if (region->Width() < options.minWidth) {
    m.flags |= kTooNarrow;
    return m;
  }
  const RegionMoments r =
      MomentsOfRegion(values, region->First(), region->Width(), region->FirstX(), noise.level);
  m.signalPower = r.power;
  m.snrDb = r.snrDb;
  m.dopplerShift = r.shift * options.pointStep;
  m.spectralWidth = r.width * options.pointStep;
  m.skewness = r.skewness;
  m.kurtosis = r.kurtosis;
  return m;
}

}  // namespace orrimap
