#pragma once
// The spectral moments of a record: its noise level, whether a signal stands above the noise,
// and the power, Doppler shift, width, skewness and kurtosis of that signal. Computed per
// record in double precision from the loaded float32 values v[1..256]; a point's coordinate is
// its frequency x = point - 128 (-127 ... 128).
//
// Noise (Hildebrand & Sekhon). The 256 values are sorted in ascending order. With S1(k) and
// S2(k) the sums of the k smallest values and of their squares, the noise is the longest
// prefix of the sorted values for which every k up to its length satisfies
// k * S2(k) <= (1 + 1/p) * S1(k)^2 (p: the number of spectra averaged into the record); the
// first k that fails ends it, and a record where none fails is all noise. The noise level N is
// the mean of the noise points, the noise maximum Nmax the largest of them, the noise standard
// deviation their population standard deviation (taken around N in a second pass). When the
// record holds a negative value, every value is raised by -min for the test of the prefix;
// N and Nmax are then those of the values as loaded (the rise and its removal cancel, and
// working them out from the loaded values loses nothing to it).
//
// Signal. The peak is the largest value, the first point of equal largest. When it is not
// above Nmax there is no signal. Otherwise the signal region is the peak and the points next to
// it, walking left and right around the ends (point 256 is next to point 1: the Doppler axis is
// periodic), while the value is above Nmax. A region narrower than the minimum width is too
// narrow and has no moments.
//
// Moments over the region, with s = v - N and x unwrapped from the peak outward (continuous
// across the ends: the point after 256 is x = 129, the point before 1 is x = -128), summed
// from the region's first point to its last:
//   power P = sum s;
//   Doppler shift m1 = sum x s / P, reported folded back into [-127.5, 128.5);
//   width w = sqrt(sum (x - m1)^2 s / P);
//   skewness = sum (x - m1)^3 s / (P w^3);  kurtosis = sum (x - m1)^4 s / (P w^4) (3 for a
//   Gaussian), the central sums taken around the unwrapped m1;
//   SNR = 10 log10(P / (256 N)) dB, defined only when N > 0.
// Shift and width are in points times the point step (e.g. the velocity of one point).
//
// Flags, each set whenever its condition holds, whatever the others: 1 no signal above the
// noise; 2 the region is too narrow; 4 the region wraps across the ends (its first point is
// then after its last); 8 the record holds a negative value (-0.0 is not one); 16 the noise
// level is zero or below (the SNR is not defined). The peak, the region's first and last point
// and its width in points are given whenever there is a signal, too narrow or not; with no
// signal they are empty and the width is 0. A quantity that is not defined is NaN (a number)
// or empty (a point), never 0.
//
// Infinite values (a file may hold them) go through the same arithmetic: infinities and NaN
// come out where they lead, and nothing else breaks.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/spectrum_record.h"

namespace orrimap {

class SpectrumDataSet;

// The settings of the computation. Meaningful values: averages >= 1, minWidth >= 1 (a minimum
// width above 256 makes every region too narrow), pointStep finite and above 0.
struct MomentOptions {
  int averages = 1;        // p: the number of spectra averaged into each record
  int minWidth = 3;        // a region of fewer points is too narrow
  double pointStep = 1.0;  // the Doppler shift and width are in points times this
  bool operator==(const MomentOptions&) const = default;
};

enum MomentFlag : std::uint8_t {
  kNoSignal = 1,
  kTooNarrow = 2,
  kWrapsAround = 4,
  kNegativeValue = 8,
  kNoiseNotPositive = 16,
};

// The flags in bit order with a one-word name each (fit for CF flag_meanings).
struct MomentFlagName {
  MomentFlag flag;
  std::string_view name;
};
inline constexpr std::array<MomentFlagName, 5> kMomentFlagNames{{
    {kNoSignal, "no_signal"},
    {kTooNarrow, "too_narrow"},
    {kWrapsAround, "wraps_around"},
    {kNegativeValue, "negative_value"},
    {kNoiseNotPositive, "noise_not_positive"},
}};

// What one record gives; each field is one column of a table of moments, in this order and
// under the name in its comment (moments/moment_columns.h reads them so). Points are numbered
// from 1.
struct RecordMoments {
  double noiseLevel = 0;            // noise_level: N
  double noiseMax = 0;              // noise_max: Nmax
  double noiseStd = 0;              // noise_std
  int noisePoints = 0;              // noise_points
  std::optional<int> peakPoint{};   // peak_point: empty with no signal
  std::optional<int> leftPoint{};   // left_point: the region's first point
  std::optional<int> rightPoint{};  // right_point: its last (before the first when it wraps)
  int signalPoints = 0;             // signal_points: the region's width in points, 0 with no signal
  double signalPower = 0;           // signal_power: P
  double snrDb = 0;                 // snr_db
  double dopplerShift = 0;          // doppler_shift: m1 x point step
  double spectralWidth = 0;         // spectral_width: w x point step
  double skewness = 0;              // skewness
  double kurtosis = 0;              // kurtosis
  std::uint8_t flags = 0;           // flags: MomentFlag bits
};

// The moments of one record. Allocates nothing.
RecordMoments ComputeRecordMoments(const SpectrumRecord& values, const MomentOptions& options);

// The same, step by step as defined above (std::sort, every sum taken afresh): the reference
// the fast form is held to. Both add and multiply the same numbers in the same order, with
// contraction into fused multiply-adds off, so every field agrees bit for bit (NaN with NaN).
RecordMoments RecordMomentsReference(const SpectrumRecord& values, const MomentOptions& options);

// The moments of records 1..NRec of a loaded data set, record r into out[r - 1]. Writes
// nothing when nothing is loaded; throws std::invalid_argument when `out` holds fewer than
// NRec entries. Allocates nothing.
void ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options,
                           std::span<RecordMoments> out);
// The same into a vector of NRec entries; empty when nothing is loaded.
std::vector<RecordMoments> ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options);

}  // namespace orrimap
