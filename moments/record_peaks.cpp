#include "moments/record_peaks.h"

#include <cmath>

namespace orrimap::detail {
namespace {

constexpr int kCount = kPointsPerRecord;

PeakMoments PeakOf(const SpectrumRecord& values, const Region& region, double level) {
  const RegionMoments r = MomentsOfRegion(values, region.First(), region.Width(), region.FirstX(), level);
  PeakMoments p;
  p.peakPoint = region.peak + 1;
  p.leftPoint = region.First() + 1;
  p.rightPoint = region.Last() + 1;
  p.signalPoints = region.Width();
  p.signalPower = r.power;
  p.snrDb = r.snrDb;
  p.dopplerShift = r.shift;
  p.spectralWidth = r.width;
  p.skewness = r.skewness;
  p.kurtosis = r.kurtosis;
  p.wrapsAround = region.Wraps();
  return p;
}

// Whether peak a (the value `a` at its peak) goes before peak b: the larger value, then the
// larger power (one that is not a number after every number), then the smaller peak point.
bool Stronger(double a, const PeakMoments& pa, double b, const PeakMoments& pb) {
  if (a != b) return a > b;
  const bool aNaN = std::isnan(pa.signalPower);
  const bool bNaN = std::isnan(pb.signalPower);
  if (aNaN != bNaN) return bNaN;
  if (!aNaN && pa.signalPower != pb.signalPower) return pa.signalPower > pb.signalPower;
  return pa.peakPoint < pb.peakPoint;
}

}  // namespace

std::optional<Region> RegionOfLargest(const SpectrumRecord& values, double noiseMax) {
  int peak = 0;  // the first point of equal largest
  for (int i = 1; i < kCount; ++i)
    if (values[i] > values[peak]) peak = i;
  if (!(double(values[peak]) > noiseMax)) return std::nullopt;
  Region r{peak, 0, 0};
  while (r.left + 1 < kCount && double(values[(peak - r.left - 1) & (kCount - 1)]) > noiseMax) ++r.left;
  while (r.Width() < kCount && double(values[(peak + r.right + 1) & (kCount - 1)]) > noiseMax) ++r.right;
  return r;
}

void SetRegionPoints(RecordMoments& m, const Region& region) {
  m.peakPoint = region.peak + 1;
  m.leftPoint = region.First() + 1;
  m.rightPoint = region.Last() + 1;
  m.signalPoints = region.Width();
  if (region.Wraps()) m.flags |= kWrapsAround;
}

int FindPeaks(const SpectrumRecord& values, const NoiseEstimate& noise, int minWidth,
              std::span<PeakMoments> slots, RecordMoments& m) {
  const double top = noise.max;
  int count = 0;
  bool anyRegion = false;
  if (slots.size() == 1) {
    const std::optional<Region> region = RegionOfLargest(values, top);
    anyRegion = region.has_value();
    if (region && region->Width() >= minWidth) {
      slots[0] = PeakOf(values, *region, noise.level);
      count = 1;
    }
  } else {
    // Runs are walked from a point that is not above the noise maximum: there is one whenever
    // the maximum is a number (it is a value of the record), and none is above a NaN.
    int z = 0;
    while (z<kCount&& double(values[z])> top) ++z;
    double tops[kMostPeaks];
    const int most = static_cast<int>(slots.size());
    for (int j = 1; j < kCount;) {
      if (!(double(values[(z + j) & (kCount - 1)]) > top)) {
        ++j;
        continue;
      }
      const int start = j;
      int peak = (z + j) & (kCount - 1);
      for (; j<kCount&& double(values[(z + j) & (kCount - 1)])> top; ++j) {
        const int i = (z + j) & (kCount - 1);
        if (values[i] > values[peak] || (values[i] == values[peak] && i < peak)) peak = i;
      }
      anyRegion = true;
      if (j - start < minWidth) continue;
      const int at = (peak - z) & (kCount - 1);
      const Region region{peak, at - start, j - 1 - at};
      const PeakMoments p = PeakOf(values, region, noise.level);
      const double value = values[peak];
      int place = count;
      while (place > 0 && Stronger(value, p, tops[place - 1], slots[std::size_t(place - 1)])) --place;
      if (place >= most) continue;
      for (int k = (count < most ? count : most - 1); k > place; --k) {
        slots[std::size_t(k)] = slots[std::size_t(k - 1)];
        tops[k] = tops[k - 1];
      }
      slots[std::size_t(place)] = p;
      tops[place] = value;
      if (count < most) ++count;
    }
  }
  if (count > 0) return count;
  if (!anyRegion) {
    m.flags |= kNoSignal;
    return 0;
  }
  SetRegionPoints(m, *RegionOfLargest(values, top));
  m.flags |= kTooNarrow;
  return 0;
}

}  // namespace orrimap::detail
