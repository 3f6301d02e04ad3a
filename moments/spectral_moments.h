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

// The settings of the computation. Meaningful values: averages >= 1, minWidth >= 1 (a minimum
// width above 256 makes every region too narrow), pointStep finite and above 0, clutter 0..127
// and minNoisePoints 0..256 (others are clamped to them), maxPeaks 1..kMostPeaks (others are
// refused). Each step of moments/dataset_moments.h is on by default; with every step off
// (PlainMomentOptions) the moments are the single-record definitions above.
struct MomentOptions {
  int averages = 1;          // p: the number of spectra averaged into each record
  int minWidth = 3;          // a region of fewer points is too narrow
  double pointStep = 1.0;    // the Doppler shift and width are in points times this
  int clutter = 12;          // the ground-clutter notch's most points each side of x = 0; 0: off
  bool interference = true;  // interference lines of a data set taken out
  int minNoisePoints = 32;   // the noise holds at least this many points; 0 or 1: no minimum
  int maxPeaks = 3;          // peaks found per record; 1: the region around the largest value alone
  bool continuity = true;    // the echo of each record chosen by continuity with its heights
  bool operator==(const MomentOptions&) const = default;
};

// The most peaks a record can be asked for.
inline constexpr int kMostPeaks = 8;
// The clutter notch's most points each side of x = 0 (half the axis, less the point itself).
inline constexpr int kMostClutter = kPointsPerRecord / 2 - 1;

// Every step off: today's single-peak definitions, record by record (averages, minimum width
// and point step as given).
MomentOptions PlainMomentOptions(MomentOptions options = {});
// Whether `options` leaves every step off.
bool IsPlain(const MomentOptions& options);

using MomentFlags = std::uint16_t;

enum MomentFlag : MomentFlags {
  kNoSignal = 1,
  kTooNarrow = 2,
  kWrapsAround = 4,
  kNegativeValue = 8,
  kNoiseNotPositive = 16,
  kClutterRemoved = 32,        // the clutter notch replaced points of this record
  kInterferenceRemoved = 64,   // an interference line of its data set was taken out of it
  kNoiseMinimumApplied = 128,  // the noise test failed before the minimum number of noise points
  kOtherPeaks = 256,           // peaks besides the echo were found
  kWeakerPeakChosen = 512,     // continuity chose a peak weaker than the strongest
};

// The flags in bit order with a one-word name each (fit for CF flag_meanings).
struct MomentFlagName {
  MomentFlag flag;
  std::string_view name;
};
inline constexpr std::array<MomentFlagName, 10> kMomentFlagNames{{
    {kNoSignal, "no_signal"},
    {kTooNarrow, "too_narrow"},
    {kWrapsAround, "wraps_around"},
    {kNegativeValue, "negative_value"},
    {kNoiseNotPositive, "noise_not_positive"},
    {kClutterRemoved, "clutter_removed"},
    {kInterferenceRemoved, "interference_removed"},
    {kNoiseMinimumApplied, "noise_minimum_applied"},
    {kOtherPeaks, "other_peaks"},
    {kWeakerPeakChosen, "weaker_peak_chosen"},
}};

// What one record gives; each field is one quantity of the moments (moments/moment_quantities.h
// names them and reads them so). Points are numbered from 1. The peak, region and moments are
// those of the record's echo (the one peak, with a single peak).
struct RecordMoments {
  double noiseLevel = 0;            // N
  double noiseMax = 0;              // Nmax
  double noiseStd = 0;              // the noise points' standard deviation
  int noisePoints = 0;              // the number of noise points
  std::optional<int> peakPoint{};   // empty with no signal
  std::optional<int> leftPoint{};   // the region's first point
  std::optional<int> rightPoint{};  // its last (before the first when it wraps)
  int signalPoints = 0;             // the region's width in points, 0 with no signal
  double signalPower = 0;           // P
  double snrDb = 0;                 // the SNR in dB
  double dopplerShift = 0;          // m1 x point step
  double spectralWidth = 0;         // w x point step
  double skewness = 0;
  double kurtosis = 0;
  MomentFlags flags = 0;     // MomentFlag bits
  int peakCount = 0;         // the peaks found (0 with no signal or a region too narrow)
  int echoPeak = -1;         // the echo's place among the record's peaks, from 0; -1: none
  double unfoldedShift = 0;  // the echo's shift plus whole turns, continuous with height
};

// One peak of a record: a region above the noise maximum with its own moments, as the fields of
// the same names of RecordMoments.
struct PeakMoments {
  int peakPoint = 0;
  int leftPoint = 0;
  int rightPoint = 0;
  int signalPoints = 0;
  double signalPower = 0;
  double snrDb = 0;
  double dopplerShift = 0;
  double spectralWidth = 0;
  double skewness = 0;
  double kurtosis = 0;
  bool wrapsAround = false;
};

// The moments of one record alone, by the single-peak definitions above (the cleaning steps and
// the peaks of moments/dataset_moments.h need a record's heights). Allocates nothing. Every
// caller outside this layer goes through ComputeDataSetMoments or ComputeProfileMoments.
RecordMoments ComputeRecordMoments(const SpectrumRecord& values, const MomentOptions& options);

// The same, step by step as defined above (std::sort, every sum taken afresh): the reference
// the fast form is held to. Both add and multiply the same numbers in the same order, with
// contraction into fused multiply-adds off, so every field agrees bit for bit (NaN with NaN).
RecordMoments RecordMomentsReference(const SpectrumRecord& values, const MomentOptions& options);

}  // namespace orrimap
