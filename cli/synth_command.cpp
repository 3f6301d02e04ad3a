// orrimap-cli synth: writes a synthetic spectrum file to try the viewer and the other commands,
// or with --scene a synthetic day of a profiling radar with each record's truth beside it.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/dimension_options.h"
#include "data/synthetic_scene.h"
#include "data/synthetic_spectrum.h"

namespace orrimap::cli {
namespace {

// CLI11 writes the parsed values straight into these fields; AddSynthCommand's callback then hands
// the filled struct to RunSynth.
struct SynthCommandOptions {
  Dimensions dims;
  bool header = false;
  std::uint64_t seed = 1;
  bool force = false;
  std::string out;
  bool scene = false;
  int files = 0;  // with --scene: 0 one file, else the files of a day into the folder `out`
  // Set in the callback from the option counts: `dims` holds a number whether or not the user
  // typed one, so its value alone cannot tell RunScene to keep the scene's own dimensions.
  bool nsetsGiven = false, nhtsGiven = false;
};

// Digits only, within 64 bits: the unsigned conversion alone would wrap "-1" around.
CLI::Validator SeedValidator() {
  // CLI11 runs this on the raw text before converting it into `seed`; a non-empty return is the
  // error message.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, value);
        // All three tests look for leftovers or failure: "12x" parses 12 but stops before the x,
        // so ptr differs from end; "-1" fails at once, since from_chars takes no minus sign for an
        // unsigned type; 18446744073709551616 is out of range.
        if (text.empty() || error != std::errc() || ptr != end)
          return "Value " + text + " is not a whole number from 0 to 18446744073709551615";
        return {};
      },
      "");
}

// The meaning of `out` depends on `files`: a spectrum file when it is 0, a folder otherwise.
// Dimensions not given keep the defaults of SceneOptions.
int RunScene(const SynthCommandOptions& o) {
  SceneOptions options;
  // The scene's own dimensions unless given.
  if (o.nsetsGiven) options.nsets = o.dims.nsets;
  if (o.nhtsGiven) options.nhts = o.dims.nhts;
  options.header = o.header;
  options.seed = o.seed;
  // 0 can only mean that --files was absent, because the option's own check starts at 1. The scene
  // then gets a count of 1, and index 0 picks the day's first file.
  if (o.files == 0) {
    options.files = 1;
    WriteSceneFile(o.out, options, 0, WhenExistsFor(o.force));
  } else {
    options.files = o.files;
    WriteSceneDay(o.out, options, WhenExistsFor(o.force));
  }
  return kExitOk;
}

int RunSynth(const SynthCommandOptions& o) {
  if (o.scene) return RunScene(o);
  // The values are matched by position, so their order here must follow that of SynthOptions.
  const SynthOptions options{o.dims.nsets, o.dims.nhts, o.header, o.seed};
  WriteSyntheticSpectrumFile(o.out, options, WhenExistsFor(o.force));
  return kExitOk;
}

}  // namespace

// The options bind to fields of a shared struct, and the callback holds a copy of the pointer, so
// the fields outlive this function and are there when the parse fills them. `status` is held by
// reference and must outlive the parse too.
void AddSynthCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<SynthCommandOptions>();
  auto* cmd = app.add_subcommand(
      "synth",
      "Write a synthetic spectrum file: NSets x NHts records of 256 big-endian float32 values, each a\n"
      "Gaussian line whose centre drifts with height and data set over a positive noise floor\n"
      "(values from about 1e-2 to 1e5, all positive); with --scene, a day of a profiling radar and\n"
      "its truth. The same options always give the same bytes. An existing OUT is overwritten only\n"
      "with --force.");
  AddDimensionOptions(*cmd, o->dims);
  cmd->add_flag("--header", o->header, "Begin the file with a 128-byte text header block");
  cmd->add_option("--seed", o->seed,
                  "Seed of the noise, 0..18446744073709551615; another seed gives other values")
      ->check(SeedValidator())
      ->capture_default_str();
  cmd->add_flag("--scene", o->scene,
                "Write a synthetic day of a profiling radar instead: the echo, ground clutter, radio\n"
                "interference, aircraft and birds, noise-only gates, each record the average of 32\n"
                "spectra; beside each file its records' truth as CSV (OUT's extension replaced by\n"
                ".truth.csv). NSets x NHts are 10 x 30 unless given. Without --files: the day's first\n"
                "file, 2027-01-01 00:00 UTC");
  // needs() looks --scene up by name at this moment, so that flag has to be registered first.
  cmd->add_option("--files", o->files,
                  "With --scene: the day's first N files (138 fill 2027-01-01, about 10 minutes apart)\n"
                  "into the folder OUT (made when missing), each named by its UTC time as\n"
                  "%Y%m%d_%H%M%S.tl and given it as its modification time")
      ->check(CLI::Range(1, kMaxSceneFiles))
      ->needs("--scene");
  cmd->add_flag("--force", o->force, "Overwrite OUT when it exists (with --scene: each file and truth)");
  cmd->add_option("-o,--output", o->out, "Spectrum file to write (with --scene --files: the folder)")
      ->required()
      ->type_name("OUT");
  cmd->callback([o, cmd, &status] {
    // count() is meaningful only after parsing, hence here and not at registration. The names must
    // match those AddDimensionOptions registers, as CLI11 throws for an unknown one.
    o->nsetsGiven = cmd->count("--nsets") > 0;
    o->nhtsGiven = cmd->count("--nhts") > 0;
    status = RunReportingFailures([&] { return RunSynth(*o); });
  });
}

}  // namespace orrimap::cli
