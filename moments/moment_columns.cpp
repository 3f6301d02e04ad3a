/*
 * Pairs each column name with a captureless lambda, held as a plain function pointer, that reads
 * one field of a RecordMoments. Measurements and point numbers pass through a Defined overload
 * picked by the field's type, so a writer handles one optional<double> throughout.
 */
#include "moments/moment_columns.h"

#include <cmath>

namespace orrimap {
namespace {

// NaN is tested with isnan because it compares unequal even to itself; infinities pass through as
// values.
std::optional<double> Defined(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }
std::optional<double> Defined(std::optional<int> v) { return v ? std::optional<double>(*v) : std::nullopt; }

}  // namespace

// Counts and flags bypass Defined, so a zero stays the value 0 instead of turning empty. An entry
// left out would still compile, leaving a null function pointer at the end.
const std::array<MomentColumn, 15> kMomentColumns{{
    {"noise_level", [](const RecordMoments& m) { return Defined(m.noiseLevel); }},
    {"noise_max", [](const RecordMoments& m) { return Defined(m.noiseMax); }},
    {"noise_std", [](const RecordMoments& m) { return Defined(m.noiseStd); }},
    {"noise_points", [](const RecordMoments& m) { return std::optional<double>(m.noisePoints); }},
    {"peak_point", [](const RecordMoments& m) { return Defined(m.peakPoint); }},
    {"left_point", [](const RecordMoments& m) { return Defined(m.leftPoint); }},
    {"right_point", [](const RecordMoments& m) { return Defined(m.rightPoint); }},
    {"signal_points", [](const RecordMoments& m) { return std::optional<double>(m.signalPoints); }},
    {"signal_power", [](const RecordMoments& m) { return Defined(m.signalPower); }},
    {"snr_db", [](const RecordMoments& m) { return Defined(m.snrDb); }},
    {"doppler_shift", [](const RecordMoments& m) { return Defined(m.dopplerShift); }},
    {"spectral_width", [](const RecordMoments& m) { return Defined(m.spectralWidth); }},
    {"skewness", [](const RecordMoments& m) { return Defined(m.skewness); }},
    {"kurtosis", [](const RecordMoments& m) { return Defined(m.kurtosis); }},
    {"flags", [](const RecordMoments& m) { return std::optional<double>(m.flags); }},
}};

}  // namespace orrimap
