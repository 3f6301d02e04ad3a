#pragma once
// The moments of each record as variables on (set, height), and with several peaks each peak's
// on (set, height, peak): part of the data set's schema.
#include <string>
#include <string_view>
#include <vector>

#include "schema/dataset_schema.h"

namespace orrimap::schema {

// The name of the dimension of the peaks, its coordinate, and the variable marking the echo.
inline constexpr const char* kPeak = "peak";
inline constexpr const char* kEchoPeak = "echo_peak";

// The variable of a quantity's value at every peak: "peak_" and the quantity's name
// ("peak_snr", "peak_peak_point").
std::string PeakVariableName(std::string_view quantity);

// The moment variables, in their order, with the units the settings give: the coordinate `peak`
// first when there are several peaks, the echo's quantities (one per quantity given), then
// echo_peak and the quantities of every peak.
std::vector<Variable> MomentVariables(const SchemaSettings& settings);

}  // namespace orrimap::schema
