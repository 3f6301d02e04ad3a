#pragma once
// --height-start, --height-step and --height-unit: the heights in physical units, which the
// files do not carry (height h, from 1, lies at START + (h - 1) x STEP in UNIT). For every
// subcommand that places the heights: timeheight's axis, convert's auxiliary coordinate.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "campaign/height_axis.h"

namespace orrimap::cli {

struct HeightOptions {
  std::optional<double> start;
  std::optional<double> step;
  std::string unit;
  bool Given() const { return start || step || !unit.empty(); }
};

// Adds the three options to `cmd`; `note` ends each help text ("(with --rows height:S)").
void AddHeightOptions(CLI::App& cmd, HeightOptions& options, const std::string& note);

// The heights the options give (start and step 1 where left out). Throws CLI::ValidationError
// for a start or step that is not a finite number, or a step of 0.
HeightAxis CheckHeightOptions(const HeightOptions& options);

}  // namespace orrimap::cli
