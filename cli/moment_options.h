#pragma once
// --averages, --min-width, --point-step and --point-unit: the settings of the spectral moments,
// shared by every subcommand that computes them (moments, convert, render --moments).
#include <CLI/CLI.hpp>
#include <string>

#include "moments/spectral_moments.h"

namespace orrimap::cli {

struct MomentSettings {
  MomentOptions options = PlainMomentOptions();  // averages, minimum width, point step
  std::string pointUnit;  // the unit of one point step ("m s-1"); empty: shift and width in points
  // The unit the Doppler shift and the width are in: pointUnit, or "1" (points) when none.
  std::string ShiftUnit() const { return pointUnit.empty() ? "1" : pointUnit; }
};

// Adds the four options. --averages and --min-width take 1 or more, --point-step a finite
// number above 0 (outside: a usage error).
void AddMomentOptions(CLI::App& cmd, MomentSettings& settings);

}  // namespace orrimap::cli
