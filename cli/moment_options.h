#pragma once
// The settings of the spectral moments, shared by every subcommand that computes them (moments,
// convert, render --moments, timeheight): --averages, --min-width, --point-step and --point-unit;
// the cleaning steps --clutter, --interference, --min-noise-points, --max-peaks and --continuity,
// each on by default; and --plain, every step off.
#include <CLI/CLI.hpp>
#include <string>

#include "moments/spectral_moments.h"

namespace orrimap::cli {

struct MomentSettings {
  MomentOptions options;  // MomentOptions' defaults (every step on) unless an option says otherwise
  std::string pointUnit;  // the unit of one point step ("m s-1"); empty: shift and width in points
  // The unit the Doppler shift and the width are in: pointUnit, or "1" (points) when none.
  std::string ShiftUnit() const { return pointUnit.empty() ? "1" : pointUnit; }
};

// Adds the options. --averages and --min-width take 1 or more, --point-step a finite number above
// 0, --clutter 0..127, --min-noise-points 0..256, --max-peaks 1..kMostPeaks, --interference and
// --continuity on or off (outside: a usage error). --plain turns every step off
// (PlainMomentOptions: the single-peak definitions, record by record); given with an option of a
// step, which would contradict it or be ignored, it is a usage error.
void AddMomentOptions(CLI::App& cmd, MomentSettings& settings);

}  // namespace orrimap::cli
