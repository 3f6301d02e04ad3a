// orrimap-cli synth: writes a synthetic spectrum file to try the viewer and the other commands.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/dimension_options.h"
#include "data/synthetic_spectrum.h"

namespace orrimap::cli {
namespace {

// The values set here are what the command uses when an option is not given; the help shows the
// seed's 1 because capture_default_str reads it from this field.
struct SynthCommandOptions {
  Dimensions dims;
  bool header = false;
  std::uint64_t seed = 1;
  bool force = false;
  std::string out;
};

// Digits only, within 64 bits: the unsigned conversion alone would wrap "-1" around.
CLI::Validator SeedValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        // std::from_chars takes no sign and no leading blank for an unsigned type, so "-1" and "
        // 7" fail at once. "12a" stops at the letter, leaving ptr short of end, and
        // 18446744073709551616 is reported as out of range.
        const auto [ptr, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || ptr != end)
          return "Value " + text + " is not a whole number from 0 to 18446744073709551615";
        return {};
      },
      "");
}

// Reaches kExitOk only when the write returns; an exception passes out to RunReportingFailures in
// the callback, which supplies the status instead.
int RunSynth(const SynthCommandOptions& o) {
  const SynthOptions options{o.dims.nsets, o.dims.nhts, o.header, o.seed};
  WriteSyntheticSpectrumFile(o.out, options, WhenExistsFor(o.force));
  return kExitOk;
}

}  // namespace

// CLI11 fills the options after this function has returned, so the callback shares ownership of
// them. `status` is held by reference and must outlive the parse.
void AddSynthCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<SynthCommandOptions>();
  auto* cmd = app.add_subcommand(
      "synth",
      "Write a synthetic spectrum file: NSets x NHts records of 256 big-endian float32 values, each a\n"
      "Gaussian line whose centre drifts with height and data set over a positive noise floor\n"
      "(values from about 1e-2 to 1e5, all positive). The same options always give the same bytes.\n"
      "An existing OUT is overwritten only with --force.");
  AddDimensionOptions(*cmd, o->dims);
  cmd->add_flag("--header", o->header, "Begin the file with a 128-byte text header block");
  cmd->add_option("--seed", o->seed,
                  "Seed of the noise, 0..18446744073709551615; another seed gives other values")
      ->check(SeedValidator())
      ->capture_default_str();
  cmd->add_flag("--force", o->force, "Overwrite OUT when it exists");
  cmd->add_option("-o,--output", o->out, "Spectrum file to write")->required()->type_name("OUT");
  cmd->callback([o, &status] { status = RunReportingFailures([&] { return RunSynth(*o); }); });
}

}  // namespace orrimap::cli
