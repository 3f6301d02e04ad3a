/*
 * Registers the two dimension options with their limits enforced during parsing, and checks
 * selectors whose upper limit is passed in by the caller.
 */
#include "cli/dimension_options.h"

#include <string>

#include "data/spectrum_dataset.h"

namespace orrimap::cli {

void AddDimensionOptions(CLI::App& cmd, Dimensions& dims) {
  cmd.add_option("--nsets", dims.nsets, "Number of data sets (NSET), 1.." + std::to_string(kMaxSets))
      ->check(CLI::Range(1, kMaxSets))
      ->capture_default_str();
  cmd.add_option("--nhts", dims.nhts, "Heights per data set (NHTS), 1.." + std::to_string(kMaxHeights))
      ->check(CLI::Range(1, kMaxHeights))
      ->capture_default_str();
}

void CheckSelector(const char* option, int value, int limit, const char* what) {
  // Both ends are accepted: with a limit of 15, 1 and 15 pass while 0 and 16 throw.
  if (value < 1 || value > limit)
    throw CLI::ValidationError(option, "Value " + std::to_string(value) + " not in range 1 to " +
                                           std::to_string(limit) + " (" + what + ")");
}

}  // namespace orrimap::cli
