#pragma once
// The arithmetic that the moments of one record and the steps of a profile share: the noise of
// sorted values with a minimum of noise points, the moments of one region, the Doppler shift
// folded onto the axis and unfolded by whole turns. All of it stands in spectral_moments.cpp,
// compiled with contraction into fused multiply-adds off, so that every step adds and multiplies
// as its reference does and the two agree bit for bit. Shifts and widths here are in points.
#include <limits>

#include "data/spectrum_record.h"

namespace orrimap::detail {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NoiseEstimate {
  double level = kNaN;
  double max = kNaN;
  double std = kNaN;
  int points = 0;
  int testPoints = 0;  // the points the test alone would have kept, without the minimum
};

// The minimum of noise points as the test takes it: clamped to 0..256, and 1 (as 0) no minimum.
int NoiseMinimum(int minNoisePoints);

// The Hildebrand & Sekhon noise of `sorted` (a record's values, ascending): the test
// k S2 <= (1 + 1/p) S1^2 of the values raised by -min when the lowest is negative, not applied
// below k = `minimum` (from NoiseMinimum), the first k from there that fails ending the noise,
// which then holds max(k - 1, minimum) points (256 when none fails). Running sums.
NoiseEstimate EstimateNoise(const SpectrumRecord& sorted, int averages, int minimum);

struct RegionMoments {
  double power = kNaN;
  double snrDb = kNaN;
  double shift = kNaN;  // m1 folded into [-127.5, 128.5)
  double width = kNaN;
  double skewness = kNaN;
  double kurtosis = kNaN;
};

// The moments over the noise level `level` of the `width` points from index `first` on (around
// the ends), the first at the unwrapped coordinate `x0`.
RegionMoments MomentsOfRegion(const SpectrumRecord& values, int first, int width, int x0, double level);

// The straight line in decibels from `from` to `to`: At(t), a share t (0..1) of the way, is
// from * e^(t ln(to / from)) (e^x and ln x from data/portable_math.h, the same bits on every
// machine) when both are above 0, and from + (to - from) t, the line in linear units, otherwise.
class BridgeLine {
 public:
  BridgeLine(double from, double to);
  double At(double t) const;

 private:
  double from_, to_;
  bool inDecibels_;
  double logRatio_ = 0.0;  // ln(to / from), in decibels
};

// A shift in points folded by one turn into [-127.5, 128.5).
double Fold(double m1);

// `shift` plus the whole number of `turn`s that brings it nearest to `previous` (halfway: the
// number of turns rounded away from zero).
double Unfold(double shift, double previous, double turn);

}  // namespace orrimap::detail
