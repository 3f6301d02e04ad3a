/*
 * Binds the moment options to fields of the caller's settings, which must therefore outlive the
 * parse. Values already in the settings are the defaults, and the help shows those of the first
 * three options.
 */
#include "cli/moment_options.h"

#include <cmath>
#include <limits>
#include <string>

namespace orrimap::cli {

void AddMomentOptions(CLI::App& cmd, MomentSettings& settings) {
  MomentOptions& o = settings.options;
  cmd.add_option("--averages", o.averages,
                 "Number of spectra averaged into each record (p of the noise estimate)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()))
      ->capture_default_str();
  cmd.add_option("--min-width", o.minWidth, "A signal region of fewer points has no moments")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()))
      ->capture_default_str();
  cmd.add_option("--point-step", o.pointStep, "The Doppler shift and width are in points times this")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            double v = 0;
            // std::stod throws both for text without a number and for one out of range; a
            // validator reports failure through its returned text.
            try {
              v = std::stod(text);
            } catch (...) {
              return "not a number: " + text;
            }
            // An empty string means accepted. The finite test matters because std::stod also reads
            // "inf" and "nan".
            return std::isfinite(v) && v > 0 ? std::string() : "must be a finite number above 0";
          },
          "NUMBER > 0"))
      ->capture_default_str();
  cmd.add_option("--point-unit", settings.pointUnit, "The unit of one point step, e.g. \"m s-1\"");
}

}  // namespace orrimap::cli
