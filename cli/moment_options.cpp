/*
 * Binds the moment options to a caller's MomentSettings, with range checks made during parsing.
 * The options and their callbacks keep references into those settings, so the settings must
 * outlive the parse. The cleaning steps are gathered in one array so that --plain can be made
 * exclusive with each of them.
 */
#include "cli/moment_options.h"

#include <cmath>
#include <limits>
#include <string>

#include "data/spectrum_record.h"

namespace orrimap::cli {
namespace {

// An option of `on` or `off` into `target`, its default shown.
CLI::Option* AddSwitch(CLI::App& cmd, const std::string& name, bool& target, const std::string& description) {
  // The IsMember check turns away other words before the callback runs, so whatever is not "on"
  // there is "off". The default text is taken from `target` now, at registration, so the settings
  // must hold their defaults by then.
  return cmd
      .add_option_function<std::string>(
          name, [&target](const std::string& value) { target = value == "on"; }, description)
      ->check(CLI::IsMember({"on", "off"}))
      ->default_str(target ? "on" : "off");
}

}  // namespace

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
            // CLI11 reads an empty string from a validator as accepted and other text as the
            // error. std::stod throws for text without a number or out of range, but it parses
            // "inf" and "nan", which is why isfinite is tested as well.
            double v = 0;
            try {
              v = std::stod(text);
            } catch (...) {
              return "not a number: " + text;
            }
            return std::isfinite(v) && v > 0 ? std::string() : "must be a finite number above 0";
          },
          "NUMBER > 0"))
      ->capture_default_str();
  cmd.add_option("--point-unit", settings.pointUnit, "The unit of one point step, e.g. \"m s-1\"");
  CLI::Option* steps[] = {
      cmd.add_option("--clutter", o.clutter,
                     "Ground clutter: the notch's most points each side of zero shift, 0 (off)..127")
          ->check(CLI::Range(0, kMostClutter))
          ->capture_default_str(),
      AddSwitch(cmd, "--interference", o.interference,
                "Take out the interference lines that run through a data set's heights"),
      cmd.add_option("--min-noise-points", o.minNoisePoints,
                     "The noise holds at least this many points, 0..256 (0 or 1: no minimum)")
          ->check(CLI::Range(0, kPointsPerRecord))
          ->capture_default_str(),
      cmd.add_option("--max-peaks", o.maxPeaks,
                     "Peaks found per record, 1 (the strongest alone).." + std::to_string(kMostPeaks))
          ->check(CLI::Range(1, kMostPeaks))
          ->capture_default_str(),
      AddSwitch(cmd, "--continuity", o.continuity,
                "Choose each record's echo by continuity with its heights and unfold its shift"),
  };
  // `o` refers into `settings`, so the capture stays valid after this function returns. The
  // callback replaces the whole options object, not single fields.
  CLI::Option* plain = cmd.add_flag_callback(
      "--plain", [&o] { o = PlainMomentOptions(o); },
      "Every cleaning step off: the single-peak moments of each record alone");
  // Giving --plain together with, say, --clutter 3 is a usage error; otherwise the two would
  // contradict each other and the result would hang on which was applied last.
  for (CLI::Option* step : steps) plain->excludes(step);
}

}  // namespace orrimap::cli
