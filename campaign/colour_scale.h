#pragma once
// The colour scale of each quantity of a section and the range it spans. A quantity measured
// from zero upwards (the SNR, the width, the noise) takes a sequential, perceptually uniform
// scale (viridis); one whose sign is its meaning (the Doppler shift, the skewness) a diverging
// scale centred on zero and symmetric about it (ColorBrewer's RdBu, blue for negative). A cell
// with no signal is drawn in a neutral grey that is on neither scale.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "moments/moment_quantities.h"

namespace orrimap {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The scale of the quantity named `name`, as the table of the quantities gives it (sequential
// for a name it does not hold).
ScaleKind ScaleKindOf(std::string_view name);
// The scale's colours from its low end to its high end, evenly spaced, to be blended between.
std::span<const Rgb> ScaleStops(ScaleKind kind);
// The colour of a cell with no signal.
inline constexpr Rgb kNoSignalColour{150, 150, 150};

struct ValueRange {
  double lo = 0;
  double hi = 1;
  bool operator==(const ValueRange&) const = default;
};

// The p-th percentile (0..100) of `values` (finite ones, any order; they are reordered), taken
// between the two nearest ranks as numpy's default does.
double Percentile(std::vector<double>& values, double p);

// The automatic range of `values` (the finite values of cells with a signal): the 1st to the
// 99th percentile, so that a few outliers do not wash out the rest; for a diverging scale
// symmetric about zero, out to the larger of the two in size. A range of one value is widened by
// 0.5 each way (to -1..1 about zero); no values give 0..1 (-1..1).
ValueRange RobustRange(std::vector<double> values, ScaleKind kind);
// RobustRange of floats, a section's values as it keeps them: the same range as of their doubles.
ValueRange RobustRange(std::vector<float> values, ScaleKind kind);

// How many of the smallest and of the largest of `count` values RobustRange is made of: the two
// ranks about the 1st percentile are among the smallest, those about the 99th among the largest.
struct RobustRangeRanks {
  std::size_t smallest = 0;
  std::size_t largest = 0;
};
RobustRangeRanks RanksOfRobustRange(std::size_t count);

// RobustRange of `count` values, from those of them it is made of: `at(rank)` is the value of
// rank `rank` (from 0) among them in ascending order, asked for ranks among the smallest and the
// largest of RanksOfRobustRange only.
ValueRange RobustRangeOfRanks(std::size_t count, const std::function<double(std::size_t rank)>& at,
                              ScaleKind kind);

// RobustRange of `count` finite floats given one at a time (Add), keeping only the few at either
// end that the 1st and the 99th percentiles lie among: the same range as of them all, in a
// working room of about 2 % of them (a section's ranges copy none of its cells).
class RobustRangeOfStream {
 public:
  explicit RobustRangeOfStream(std::size_t count);
  // Each of the `count` values in turn, finite.
  void Add(float value);
  // Once all `count` have been added.
  ValueRange Range(ScaleKind kind);

 private:
  // Cuts `tail` back to its `keep` smallest (or largest) values; gives the last of them (the
  // largest kept, or the smallest), or an infinity when none are kept.
  static float Keep(std::vector<float>& tail, std::size_t keep, bool smallest);

  std::size_t count_;
  std::size_t keepSmallest_;  // the smallest values kept: the 1st percentile's two ranks among them
  std::size_t keepLargest_;   // the largest values kept: the 99th percentile's two ranks among them
  std::vector<float> smallest_, largest_;
  // Once a tail has been cut back, only values below (above) its last kept one can enter it.
  float smallestBound_ = std::numeric_limits<float>::infinity();
  float largestBound_ = -std::numeric_limits<float>::infinity();
};

// --range Q:LO:HI: the quantity's name and its range.
struct QuantityRange {
  std::string name;
  ValueRange range;
};
// Throws std::invalid_argument unless Q names a column of the moments and LO < HI are finite.
QuantityRange ParseQuantityRange(std::string_view text);

// The caption of a quantity's colour bar, with its unit: "SNR (dB)", "Doppler shift (m s-1)".
// `shiftUnit` is the unit of the shift and the width ("1": points).
std::string QuantityCaption(std::string_view name, std::string_view shiftUnit);

}  // namespace orrimap
