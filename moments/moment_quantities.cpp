/*
 * Holds one table row per quantity, with the functions that read it, and two ways to search the
 * rows. A row's first reader takes a record; rows that also apply to single peaks add `true` and a
 * second reader, and the others keep the defaults of false and nullptr. Both searches return
 * pointers into the table itself, which stay valid as long as the table does. The array size must
 * match the rows: one row too few would still compile and leave a last entry with an empty name
 * and a null reader.
 */
#include "moments/moment_quantities.h"

#include <cmath>

namespace orrimap {
namespace {

// Turns NaN into an empty optional, so that a writer tests for a missing value in one way,
// whatever the field's type.
std::optional<double> Defined(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }
// Chosen by overload for the point fields, which are empty without a signal region. A double holds
// a 32-bit int exactly, so the point number survives the conversion.
std::optional<double> Defined(std::optional<int> v) { return v ? std::optional<double>(*v) : std::nullopt; }

// Asks for the setting, not for what was found: with maxPeaks at 3 the count is given even for a
// record with one peak, so all records share the same columns.
bool SeveralPeaks(const MomentOptions& o) { return o.maxPeaks > 1; }
bool Continuity(const MomentOptions& o) { return o.continuity; }

using enum QuantityUnit;
using enum QuantityType;
using enum ScaleKind;

}  // namespace

// The order is that of a table of moments' columns.
const std::array<MomentQuantity, 17> kMomentQuantities{{
    {"noise_level", "noise level", kSpectrum, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.noiseLevel); }},
    {"noise_max", "noise maximum", kSpectrum, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.noiseMax); }},
    {"noise_std", "noise standard deviation", kSpectrum, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.noiseStd); }},
    {"noise_points", "number of noise points", kOne, kCount, kSequential, nullptr,
     [](const RecordMoments& m) { return std::optional<double>(m.noisePoints); }},
    {"peak_point", "point of the peak", kOne, kPoint, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.peakPoint); }, true,
     [](const PeakMoments& p) { return std::optional<double>(p.peakPoint); }},
    {"left_point", "first point of the signal region", kOne, kPoint, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.leftPoint); }, true,
     [](const PeakMoments& p) { return std::optional<double>(p.leftPoint); }},
    {"right_point", "last point of the signal region (before the first when it wraps)", kOne, kPoint,
     kSequential, nullptr, [](const RecordMoments& m) { return Defined(m.rightPoint); }, true,
     [](const PeakMoments& p) { return std::optional<double>(p.rightPoint); }},
    {"signal_points", "number of points of the signal region", kOne, kCount, kSequential, nullptr,
     [](const RecordMoments& m) { return std::optional<double>(m.signalPoints); }, true,
     [](const PeakMoments& p) { return std::optional<double>(p.signalPoints); }},
    {"signal_power", "signal power", kSpectrum, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.signalPower); }, true,
     [](const PeakMoments& p) { return Defined(p.signalPower); }},
    {"snr", "signal-to-noise ratio", kDecibel, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.snrDb); }, true,
     [](const PeakMoments& p) { return Defined(p.snrDb); }},
    {"doppler_shift", "Doppler shift", kPointStep, kDouble, kDiverging, nullptr,
     [](const RecordMoments& m) { return Defined(m.dopplerShift); }, true,
     [](const PeakMoments& p) { return Defined(p.dopplerShift); }},
    {"spectral_width", "spectral width", kPointStep, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.spectralWidth); }, true,
     [](const PeakMoments& p) { return Defined(p.spectralWidth); }},
    {"skewness", "skewness", kOne, kDouble, kDiverging, nullptr,
     [](const RecordMoments& m) { return Defined(m.skewness); }, true,
     [](const PeakMoments& p) { return Defined(p.skewness); }},
    {"kurtosis", "kurtosis", kOne, kDouble, kSequential, nullptr,
     [](const RecordMoments& m) { return Defined(m.kurtosis); }, true,
     [](const PeakMoments& p) { return Defined(p.kurtosis); }},
    {"moment_flags", "moment flags", kOne, kFlags, kSequential, nullptr,
     [](const RecordMoments& m) { return std::optional<double>(m.flags); }},
    {"peak_count", "number of peaks", kOne, kCount, kSequential, SeveralPeaks,
     [](const RecordMoments& m) { return std::optional<double>(m.peakCount); }},
    {"unfolded_shift", "Doppler shift unfolded with height", kPointStep, kDouble, kDiverging, Continuity,
     [](const RecordMoments& m) { return Defined(m.unfoldedShift); }},
}};

// With maxPeaks at 1 and continuity off, the last two rows drop out and 15 of the 17 remain; with
// both features on, all 17 are given.
std::vector<const MomentQuantity*> GivenQuantities(const MomentOptions& options) {
  std::vector<const MomentQuantity*> given;
  // `q` has to stay a reference, since the address of a copy would dangle once the loop moves on.
  for (const MomentQuantity& q : kMomentQuantities)
    if (q.GivenWith(options)) given.push_back(&q);
  return given;
}

// The match is exact and on the short name: "doppler_shift" is found, "Doppler shift" gives
// nullptr. The settings play no part, so "peak_count" is found even where GivenQuantities leaves
// it out; a caller that cares must ask GivenWith as well.
const MomentQuantity* FindMomentQuantity(std::string_view name) {
  for (const MomentQuantity& q : kMomentQuantities)
    if (q.name == name) return &q;
  return nullptr;
}

}  // namespace orrimap
