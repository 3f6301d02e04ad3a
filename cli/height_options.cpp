/*
 * Registers the height options and turns them into a HeightAxis, filling in defaults.
 */
#include "cli/height_options.h"

#include <cmath>
#include <utility>

namespace orrimap::cli {

void AddHeightOptions(CLI::App& cmd, HeightOptions& o, const std::string& note) {
  const std::string end = note.empty() ? "" : " " + note;
  cmd.add_option("--height-start", o.start, "The height of the first row, in --height-unit" + end)
      ->type_name("NUMBER");
  cmd.add_option("--height-step", o.step, "The step from one height to the next" + end)->type_name("NUMBER");
  cmd.add_option("--height-unit", o.unit, "The unit of the heights, e.g. km" + end);
}

HeightAxis CheckHeightOptions(const HeightOptions& o) {
  // An option left out is skipped; infinity and NaN are refused.
  for (const auto& [option, value] : {std::pair{"--height-start", o.start}, {"--height-step", o.step}})
    if (value && !std::isfinite(*value)) throw CLI::ValidationError(option, "must be a finite number");
  if (o.step && *o.step == 0) throw CLI::ValidationError("--height-step", "must not be 0");
  // With both defaults the axis is the height number itself: height 3 lies at 1 + 2 x 1 = 3. A
  // negative step passes.
  return HeightAxis{o.start.value_or(1), o.step.value_or(1), o.unit};
}

}  // namespace orrimap::cli
