#pragma once
// The signal regions of a record and its peaks: the region around the largest value (the
// single-peak definition), and every region above the noise maximum with its own moments, the
// strongest first. Shifts and widths are in points here; the profile multiplies them by the
// point step once the echo is chosen.
#include <optional>
#include <span>

#include "data/spectrum_record.h"
#include "moments/moment_arithmetic.h"
#include "moments/spectral_moments.h"

namespace orrimap::detail {

// A run of points around the ends: the peak at index `peak` (0..255), `left` points before it
// and `right` after it.
struct Region {
  int peak = 0;
  int left = 0;
  int right = 0;

  int Width() const { return left + right + 1; }
  int First() const { return (peak - left) & (kPointsPerRecord - 1); }  // index of the first point
  int Last() const { return (peak + right) & (kPointsPerRecord - 1); }
  bool Wraps() const { return peak - left < 0 || peak + right >= kPointsPerRecord; }
  int FirstX() const { return PointFrequency(peak + 1) - left; }  // x of the first point, unwrapped
};

// The region around the largest value (the first point of equal largest) while the values are
// above `noiseMax`; empty when the largest is not above it.
std::optional<Region> RegionOfLargest(const SpectrumRecord& values, double noiseMax);

// The region's peak, first and last point, width in points and wraps-around flag into `m`.
void SetRegionPoints(RecordMoments& m, const Region& region);

// The peaks of `values` over `noise`, at most slots.size() of them into `slots`, the strongest
// first; returns how many. With one slot, the region around the largest value when it is wide
// enough; with more, every region of at least `minWidth` points, ordered by the value at its peak
// (ties: the larger power, then the smaller peak point). When there is none, `m` gets kNoSignal,
// or kTooNarrow with the points of the region around the largest value (SetRegionPoints).
int FindPeaks(const SpectrumRecord& values, const NoiseEstimate& noise, int minWidth,
              std::span<PeakMoments> slots, RecordMoments& m);

}  // namespace orrimap::detail
