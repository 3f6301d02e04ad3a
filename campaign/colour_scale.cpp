#include "campaign/colour_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>

#include "campaign/campaign_column.h"

namespace orrimap {
namespace {

// viridis (van der Walt and Smith, matplotlib) at nine even steps; blended linearly between them
// it stays within a shade of the full table.
constexpr std::array<Rgb, 9> kViridis{{{0x44, 0x01, 0x54},
                                       {0x47, 0x2D, 0x7B},
                                       {0x3B, 0x52, 0x8B},
                                       {0x2C, 0x72, 0x8E},
                                       {0x21, 0x90, 0x8C},
                                       {0x27, 0xAD, 0x81},
                                       {0x5D, 0xC8, 0x63},
                                       {0xAA, 0xDC, 0x32},
                                       {0xFD, 0xE7, 0x25}}};

// ColorBrewer's RdBu of eleven classes, blue (negative) to red (positive), white in the middle.
constexpr std::array<Rgb, 11> kRdBu{{{0x05, 0x30, 0x61},
                                     {0x21, 0x66, 0xAC},
                                     {0x43, 0x93, 0xC3},
                                     {0x92, 0xC5, 0xDE},
                                     {0xD1, 0xE5, 0xF0},
                                     {0xF7, 0xF7, 0xF7},
                                     {0xFD, 0xDB, 0xC7},
                                     {0xF4, 0xA5, 0x82},
                                     {0xD6, 0x60, 0x4D},
                                     {0xB2, 0x18, 0x2B},
                                     {0x67, 0x00, 0x1F}}};

double ParseNumber(const std::string& text, std::string_view whole) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod on an empty text stops at its end, just as after a complete number, so emptiness is
  // tested apart. The end test refuses "30x", and isfinite refuses "inf", "nan" and what
  // overflows, such as 1e999.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
    throw std::invalid_argument("'" + std::string(whole) + "': '" + text + "' is not a finite number");
  return v;
}

}  // namespace

ScaleKind ScaleKindOf(std::string_view name) {
  const MomentQuantity* quantity = FindMomentQuantity(name);
  return quantity ? quantity->scale : ScaleKind::kSequential;
}

// The span points into constant tables that live as long as the program, so callers may keep it.
std::span<const Rgb> ScaleStops(ScaleKind kind) {
  if (kind == ScaleKind::kDiverging) return kRdBu;
  return kViridis;
}

namespace {

// The rank of the p-th percentile among `count` values in order, from 0: between the two
// nearest ranks, as numpy's default takes it.
double RankOf(double p, std::size_t count) { return p / 100.0 * static_cast<double>(count - 1); }

// The percentile between the values at ranks `below` and `below` + 1 (`above`, none past the last).
double Between(double rank, double lo, const double* above) {
  if (above == nullptr) return lo;
  return lo + (*above - lo) * (rank - std::floor(rank));
}

// The range of a 1st and a 99th percentile, or of no values.
ValueRange RangeOfPercentiles(const double* lo, const double* hi, ScaleKind kind) {
  const bool diverging = kind == ScaleKind::kDiverging;
  if (lo == nullptr || hi == nullptr) return diverging ? ValueRange{-1, 1} : ValueRange{0, 1};
  if (diverging) {
    const double reach = std::max(std::abs(*lo), std::abs(*hi));
    return reach > 0 ? ValueRange{-reach, reach} : ValueRange{-1, 1};
  }
  return *lo < *hi ? ValueRange{*lo, *hi} : ValueRange{*lo - 0.5, *hi + 0.5};
}

// Percentile and RobustRange of doubles or of floats (the section's own values, half the room);
// the arithmetic is in double either way, so that both give the same range for the same values.
template <typename T>
double PercentileOf(std::vector<T>& values, double p) {
  const double rank = RankOf(p, values.size());
  const auto below = static_cast<std::size_t>(std::floor(rank));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
  const double lo = values[below];
  if (below + 1 >= values.size()) return Between(rank, lo, nullptr);
  const double hi = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end());
  return Between(rank, lo, &hi);
}

template <typename T>
ValueRange RobustRangeOf(std::vector<T> values, ScaleKind kind) {
  std::erase_if(values, [](T v) { return !std::isfinite(v); });
  if (values.empty()) return RangeOfPercentiles(nullptr, nullptr, kind);
  const double lo = PercentileOf(values, 1);
  const double hi = PercentileOf(values, 99);
  return RangeOfPercentiles(&lo, &hi, kind);
}

}  // namespace

double Percentile(std::vector<double>& values, double p) { return PercentileOf(values, p); }

ValueRange RobustRange(std::vector<double> values, ScaleKind kind) {
  return RobustRangeOf(std::move(values), kind);
}

ValueRange RobustRange(std::vector<float> values, ScaleKind kind) {
  return RobustRangeOf(std::move(values), kind);
}

RobustRangeRanks RanksOfRobustRange(std::size_t count) {
  if (count == 0) return {};
  return {std::min(count, static_cast<std::size_t>(std::floor(RankOf(1, count))) + 2),
          count - static_cast<std::size_t>(std::floor(RankOf(99, count)))};
}

ValueRange RobustRangeOfRanks(std::size_t count, const std::function<double(std::size_t rank)>& at,
                              ScaleKind kind) {
  if (count == 0) return RangeOfPercentiles(nullptr, nullptr, kind);
  const auto percentile = [&](double p) {
    const double rank = RankOf(p, count);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    if (below + 1 >= count) return Between(rank, at(below), nullptr);
    const double above = at(below + 1);
    return Between(rank, at(below), &above);
  };
  const double lo = percentile(1);
  const double hi = percentile(99);
  return RangeOfPercentiles(&lo, &hi, kind);
}

RobustRangeOfStream::RobustRangeOfStream(std::size_t count)
    : count_(count),
      keepSmallest_(RanksOfRobustRange(count).smallest),
      keepLargest_(RanksOfRobustRange(count).largest) {}

float RobustRangeOfStream::Keep(std::vector<float>& tail, std::size_t keep, bool smallest) {
  if (tail.size() > keep) {
    const auto end = tail.begin() + static_cast<std::ptrdiff_t>(keep);
    if (smallest)
      std::nth_element(tail.begin(), end, tail.end());
    else
      std::nth_element(tail.begin(), end, tail.end(), std::greater<float>());
    tail.erase(end, tail.end());
  }
  if (tail.empty())
    return smallest ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return smallest ? *std::max_element(tail.begin(), tail.end()) : *std::min_element(tail.begin(), tail.end());
}

void RobustRangeOfStream::Add(float value) {
  // Each tail is cut back to what it keeps once it has grown to twice that (or by a few
  // thousand, for small tails): linear time over all the values. A value beyond the last kept
  // (an equal one included) changes none of the values kept and is passed over.
  if (value < smallestBound_) {
    smallest_.push_back(value);
    if (smallest_.size() >= 2 * keepSmallest_ + 4096) smallestBound_ = Keep(smallest_, keepSmallest_, true);
  }
  if (value > largestBound_) {
    largest_.push_back(value);
    if (largest_.size() >= 2 * keepLargest_ + 4096) largestBound_ = Keep(largest_, keepLargest_, false);
  }
}

ValueRange RobustRangeOfStream::Range(ScaleKind kind) {
  if (count_ == 0) return RangeOfPercentiles(nullptr, nullptr, kind);
  Keep(smallest_, keepSmallest_, true);
  Keep(largest_, keepLargest_, false);
  std::sort(smallest_.begin(), smallest_.end());
  std::sort(largest_.begin(), largest_.end());
  // Value `rank` of them all in order: the smallest kept are ranks 0.., the largest kept the
  // last ranks.
  return RobustRangeOfRanks(
      count_,
      [&](std::size_t rank) -> double {
        return rank < smallest_.size() ? smallest_[rank] : largest_[rank - (count_ - largest_.size())];
      },
      kind);
}

QuantityRange ParseQuantityRange(std::string_view text) {
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos)
    throw std::invalid_argument("'" + std::string(text) + "' is not Q:LO:HI, e.g. snr:-10:30");
  QuantityRange out;
  out.name = std::string(text.substr(0, first));
  MomentColumnIndex(out.name);  // throws for an unknown name
  out.range.lo = ParseNumber(std::string(text.substr(first + 1, second - first - 1)), text);
  out.range.hi = ParseNumber(std::string(text.substr(second + 1)), text);
  if (!(out.range.lo < out.range.hi))
    throw std::invalid_argument("'" + std::string(text) + "': LO must be below HI");
  return out;
}

std::string QuantityCaption(std::string_view name, std::string_view shiftUnit) {
  const std::string unit = shiftUnit == "1" ? "points" : std::string(shiftUnit);
  if (name == "snr") return "SNR (dB)";
  if (name == "doppler_shift") return "Doppler shift (" + unit + ")";
  if (name == "spectral_width") return "spectral width (" + unit + ")";
  std::string caption(name);
  std::replace(caption.begin(), caption.end(), '_', ' ');
  if (name.ends_with("_point") || name.ends_with("_points")) return caption + " (point)";
  return caption;
}

}  // namespace orrimap
