#pragma once
// The columns of a table of moments, one per field of RecordMoments, in their order and under
// their names, each read as a number or as empty where it is not defined (a NaN, a missing
// point): one place for what a text, CSV or JSON writer prints.
#include <array>
#include <optional>
#include <string_view>

#include "moments/spectral_moments.h"

namespace orrimap {

struct MomentColumn {
  std::string_view name;
  std::optional<double> (*value)(const RecordMoments&);
};

extern const std::array<MomentColumn, 15> kMomentColumns;

}  // namespace orrimap
