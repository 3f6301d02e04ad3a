#include "moments/spectral_moments.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "data/spectrum_dataset.h"
#include "moments/sorted_values.h"

namespace orrimap {
namespace {

constexpr int kCount = kPointsPerRecord;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Noise {
  double level = kNaN;
  double max = kNaN;
  double std = kNaN;
  int points = 0;
};

// The noise of the sorted values, raised by `rise` for the test: running sums, the noise
// ending at the first k that fails.
Noise EstimateNoise(const SpectrumRecord& sorted, double rise, int averages) {
  const double c = 1.0 + 1.0 / averages;
  double s1 = 0.0;
  double s2 = 0.0;
  int n = kCount;
  for (int k = 1; k <= kCount; ++k) {
    const double y = double(sorted[k - 1]) + rise;
    const double t1 = s1 + y;
    const double t2 = s2 + y * y;
    if (!(double(k) * t2 <= c * (t1 * t1))) {
      n = k - 1;
      break;
    }
    s1 = t1;
    s2 = t2;
  }
  Noise noise;
  noise.points = n;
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

// m1 folded into [-127.5, 128.5). m1 lies within the region's unwrapped coordinates, at most
// 255 points from a point of -127..128, so one turn of 256 always suffices; a value just below
// -127.5 that rounds up to 128.5 on the turn is that same place, -127.5.
double Fold(double m1) {
  if (m1 < -127.5)
    m1 += 256.0;
  else if (m1 >= 128.5)
    m1 -= 256.0;
  return m1 >= 128.5 ? -127.5 : m1;
}

void SetNoMoments(RecordMoments& m) {
  m.signalPower = m.snrDb = m.dopplerShift = m.spectralWidth = m.skewness = m.kurtosis = kNaN;
}

}  // namespace

RecordMoments ComputeRecordMoments(const SpectrumRecord& values, const MomentOptions& options) {
  SpectrumRecord sorted;
  SortRecordValues(values, sorted);
  const bool negative = sorted[0] < 0.0f;
  const Noise noise = EstimateNoise(sorted, negative ? -double(sorted[0]) : 0.0, options.averages);

  RecordMoments m;
  m.noiseLevel = noise.level;
  m.noiseMax = noise.max;
  m.noiseStd = noise.std;
  m.noisePoints = noise.points;
  if (negative) m.flags |= kNegativeValue;
  if (noise.level <= 0.0) m.flags |= kNoiseNotPositive;
  SetNoMoments(m);

  const float largest = sorted[kCount - 1];
  int peak = 0;  // index of the first point of equal largest
  while (peak < kCount - 1 && values[peak] != largest) ++peak;
  if (!(double(values[peak]) > noise.max)) {
    m.flags |= kNoSignal;
    return m;
  }
  int left = 0;
  while (left + 1 < kCount && double(values[(peak - left - 1) & (kCount - 1)]) > noise.max) ++left;
  int right = 0;
  while (left + right + 1 < kCount && double(values[(peak + right + 1) & (kCount - 1)]) > noise.max) ++right;
  const int width = left + right + 1;
  const int first = (peak - left) & (kCount - 1);  // index of the region's first point
  m.peakPoint = peak + 1;
  m.leftPoint = first + 1;
  m.rightPoint = ((peak + right) & (kCount - 1)) + 1;
  m.signalPoints = width;
  if (peak - left < 0 || peak + right >= kCount) m.flags |= kWrapsAround;
  if (width < options.minWidth) {
    m.flags |= kTooNarrow;
    return m;
  }

  const int x0 = PointFrequency(peak + 1) - left;  // x of the first point, unwrapped
  double power = 0.0;
  double sx = 0.0;
  for (int j = 0; j < width; ++j) {
    const double s = double(values[(first + j) & (kCount - 1)]) - noise.level;
    power += s;
    sx += double(x0 + j) * s;
  }
  const double m1 = sx / power;
  double m2 = 0.0;
  double m3 = 0.0;
  double m4 = 0.0;
  for (int j = 0; j < width; ++j) {
    const double s = double(values[(first + j) & (kCount - 1)]) - noise.level;
    const double dx = double(x0 + j) - m1;
    const double d2 = dx * dx;
    m2 += d2 * s;
    m3 += d2 * dx * s;
    m4 += d2 * d2 * s;
  }
  const double variance = m2 / power;
  const double w = std::sqrt(variance);
  m.signalPower = power;
  m.snrDb = noise.level > 0.0 ? 10.0 * std::log10(power / (kCount * noise.level)) : kNaN;
  m.dopplerShift = Fold(m1) * options.pointStep;
  m.spectralWidth = w * options.pointStep;
  m.skewness = m3 / (power * variance * w);
  m.kurtosis = m4 / (power * variance * variance);
  return m;
}

void ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options,
                           std::span<RecordMoments> out) {
  if (!ds.IsLoaded()) return;
  if (out.size() < ds.NRec)
    throw std::invalid_argument("room for " + std::to_string(out.size()) + " of " + std::to_string(ds.NRec) +
                                " records' moments");
  const SpectrumRecord* records = ds.Records();
  for (int r = 0; r < ds.NRec; ++r) out[std::size_t(r)] = ComputeRecordMoments(records[r], options);
}

std::vector<RecordMoments> ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options) {
  if (!ds.IsLoaded()) return {};
  std::vector<RecordMoments> out(ds.NRec);
  ComputeDataSetMoments(ds, options, out);
  return out;
}

}  // namespace orrimap
