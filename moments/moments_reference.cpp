// The moments as they are defined, one step after another, with nothing done for speed: the
// form ComputeRecordMoments is held to. Each sum runs over the same numbers in the same order
// as there, so that the two agree bit for bit.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "moments/spectral_moments.h"

namespace orrimap {

RecordMoments RecordMomentsReference(const SpectrumRecord& values, const MomentOptions& options) {
  constexpr int count = kPointsPerRecord;
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> v(values.begin(), values.end());
  // The value of any point number, counted on around the ends.
  const auto at = [&](int point) { return v[std::size_t(((point - 1) % count + count) % count)]; };

  RecordMoments m;
  bool negative = false;
  double min = v[0];
  for (const double x : v) {
    if (x < 0.0) negative = true;
    if (x < min) min = x;
  }
  if (negative) m.flags |= kNegativeValue;
  const double rise = negative ? -min : 0.0;

  // Noise: the longest prefix of the sorted values whose every k passes, with the sums of the
  // k smallest (raised) values worked out afresh for each k.
  std::vector<double> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  const double c = 1.0 + 1.0 / options.averages;
  int n = count;
  for (int k = 1; k <= count; ++k) {
    double s1 = 0.0;
    double s2 = 0.0;
    for (int i = 0; i < k; ++i) {
      const double y = sorted[std::size_t(i)] + rise;
      s1 += y;
      s2 += y * y;
    }
    const bool passes = double(k) * s2 <= c * (s1 * s1);
    if (!passes) {
      n = k - 1;
      break;
    }
  }
  m.noisePoints = n;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += sorted[std::size_t(i)];
  const double level = n > 0 ? sum / n : nan;
  const double noiseMax = n > 0 ? sorted[std::size_t(n - 1)] + 0.0 : nan;  // +0 for a zero of either sign
  double squares = 0.0;
  for (int i = 0; i < n; ++i) squares += (sorted[std::size_t(i)] - level) * (sorted[std::size_t(i)] - level);
  m.noiseLevel = level;
  m.noiseMax = noiseMax;
  m.noiseStd = n > 0 ? std::sqrt(squares / n) : nan;
  if (level <= 0.0) m.flags |= kNoiseNotPositive;
  m.signalPower = m.snrDb = m.dopplerShift = m.spectralWidth = m.skewness = m.kurtosis = nan;

  // Signal: the first point of equal largest; the region around it, in unwrapped point
  // numbers first..last (below 1 or above 256 where it runs on across the ends).
  int peak = 1;
  for (int p = 2; p <= count; ++p)
    if (at(p) > at(peak)) peak = p;
  if (!(at(peak) > noiseMax)) {
    m.flags |= kNoSignal;
    return m;
  }
  int first = peak;
  int last = peak;
  while (last - first + 1 < count && at(first - 1) > noiseMax) --first;
  while (last - first + 1 < count && at(last + 1) > noiseMax) ++last;
  const auto wrapped = [&](int point) { return ((point - 1) % count + count) % count + 1; };
  m.peakPoint = peak;
  m.leftPoint = wrapped(first);
  m.rightPoint = wrapped(last);
  m.signalPoints = last - first + 1;
  if (first < 1 || last > count) m.flags |= kWrapsAround;
  if (m.signalPoints < options.minWidth) {
    m.flags |= kTooNarrow;
    return m;
  }

  // Moments: x of an unwrapped point number is its frequency, continuous across the ends.
  double power = 0.0;
  for (int p = first; p <= last; ++p) power += at(p) - level;
  double sx = 0.0;
  for (int p = first; p <= last; ++p) sx += double(PointFrequency(p)) * (at(p) - level);
  const double m1 = sx / power;
  double m2 = 0.0;
  double m3 = 0.0;
  double m4 = 0.0;
  for (int p = first; p <= last; ++p) {
    const double s = at(p) - level;
    const double dx = double(PointFrequency(p)) - m1;
    m2 += dx * dx * s;
    m3 += dx * dx * dx * s;
    m4 += dx * dx * (dx * dx) * s;
  }
  const double variance = m2 / power;
  const double width = std::sqrt(variance);
  double shift = m1;  // folded by whole turns into [-127.5, 128.5)
  while (std::isfinite(shift) && shift < -127.5) shift += 256.0;
  while (std::isfinite(shift) && shift >= 128.5) shift -= 256.0;
  m.signalPower = power;
  if (level > 0.0) m.snrDb = 10.0 * std::log10(power / (256.0 * level));
  m.dopplerShift = shift * options.pointStep;
  m.spectralWidth = width * options.pointStep;
  m.skewness = m3 / (power * variance * width);
  m.kurtosis = m4 / (power * variance * variance);
  return m;
}

}  // namespace orrimap
