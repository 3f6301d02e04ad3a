#pragma once
// The one table of the quantities of the moments: for each, the name it goes by in every output
// (the command-line columns, the NetCDF variables, the Python arrays and xarray variables, a
// campaign's quantities), its long name, unit, type, fill and colour scale, and how it is read
// from a record's moments. Every writer walks this table; none names a quantity of its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "moments/spectral_moments.h"

namespace orrimap {

// A quantity measured from zero upwards (the SNR, the width, the noise) takes a sequential,
// perceptually uniform scale; one whose sign is its meaning (the Doppler shift, the skewness) a
// diverging scale centred on zero.
enum class ScaleKind : std::uint8_t { kSequential, kDiverging };

// How a quantity is stored: a double (NaN where not defined), a point number (kNoPointFill where
// there is none), a count, or the flags.
enum class QuantityType : std::uint8_t { kDouble, kPoint, kCount, kFlags };

// The unit: none stated (the spectrum's own, which the file does not know), 1, dB, or the unit of
// one point step (points, "1", unless one is given).
enum class QuantityUnit : std::uint8_t { kSpectrum, kOne, kDecibel, kPointStep };

// The fill value of a point quantity where there is no point (no signal).
inline constexpr std::int32_t kNoPointFill = -2147483647;

struct MomentQuantity {
  std::string_view name;      // "snr"
  std::string_view longName;  // "signal-to-noise ratio"
  QuantityUnit unit;
  QuantityType type;
  ScaleKind scale;
  // Whether the quantity is given under these settings: nullptr, always; the count of peaks only
  // with more than one peak, the unfolded shift only with continuity.
  bool (*given)(const MomentOptions&);
  // Its value in a record's moments, or empty where it is not defined (a NaN, a missing point).
  std::optional<double> (*value)(const RecordMoments&);
  // Whether each peak of a record has the quantity too (the echo's is one of them), and its value
  // in a peak's moments (nullptr when it has none).
  bool perPeak = false;
  std::optional<double> (*peakValue)(const PeakMoments&) = nullptr;

  bool GivenWith(const MomentOptions& options) const { return given == nullptr || given(options); }
};

extern const std::array<MomentQuantity, 17> kMomentQuantities;

// The quantities given under `options`, in the table's order.
std::vector<const MomentQuantity*> GivenQuantities(const MomentOptions& options);

// The quantity called `name`, or nullptr.
const MomentQuantity* FindMomentQuantity(std::string_view name);

}  // namespace orrimap
