/*
 * Declares the command line of render and checks it once CLI11 has filled a RenderOptions.
 * AddRenderOptions binds each option to a field by reference, so that struct must outlive the
 * parse; the field defaults become the defaults shown in the help. CheckRenderOptions is then run
 * by the caller, and a failed check leaves as a CLI::ValidationError naming the option.
 */
#include "cli/render_options.h"

#include <regex>

#include "base/file_names.h"
#include "cli/file_command.h"

namespace orrimap::cli {
namespace {
constexpr int kMinPictureSide = 64;
constexpr int kMaxPictureSide = 8000;
}  // namespace

CLI::App* AddRenderOptions(CLI::App& app, RenderOptions& o) {
  auto* cmd = app.add_subcommand(
      "render",
      "Load a spectrum file and draw its intensity map with the colour bar, as the viewer shows it\n"
      "after Load/Disp, into a picture file: PNG, SVG or PDF by the extension of OUT. An existing\n"
      "OUT is replaced. Needs no display. Several files are drawn into the folder OUT, each under\n"
      "its name with the extension of --format.");
  AddBatchOptions(*cmd, o.batch);
  AddDimensionOptions(*cmd, o.dims);
  cmd->add_option("--colour-set,--color-set", o.colorSet, "Colour set of the palette, 1..8")
      ->check(CLI::Range(1, 8))
      ->capture_default_str();
  cmd->add_flag("--log", o.log, "Scale the map by log10 instead of linearly");
  cmd->add_flag("--no-force-min", o.noForceMin, "Do not measure the values from the minimum");
  cmd->add_flag("--moments", o.moments,
                "Mark each record's Doppler shift, with a bar of one spectral width either side,\n"
                "on its row (none where no signal stands above the noise)");
  AddMomentOptions(*cmd, o.momentSettings);
  cmd->add_option("--size", o.size, "Picture size in pixels, WIDTHxHEIGHT, each 64..8000")
      ->capture_default_str();
  cmd->add_option("-o,--output", o.out,
                  "Picture file to write (.png, .svg or .pdf); the folder of the pictures with\n"
                  "several files, or with one when OUT ends in '/'")
      ->required()
      ->type_name("OUT");
  cmd->add_option("--format", o.format, "Picture format of several files: png, svg or pdf")
      ->check(CLI::IsMember({"png", "svg", "pdf"}))
      ->capture_default_str();
  return cmd;
}

PictureSize ParsePictureSize(const std::string& text) {
  // At most six digits a side, so the std::stoi calls below cannot overflow an int. The whole text
  // must match: "1600X1000" gives 1600 and 1000, while "1600x1000px", "-5x100" and "1600" are
  // refused.
  static const std::regex pattern(R"((\d{1,6})[xX](\d{1,6}))");
  std::smatch m;
  if (!std::regex_match(text, m, pattern))
    throw CLI::ValidationError("--size", "'" + text + "' is not WIDTHxHEIGHT in pixels, e.g. 1600x1000");
  const int w = std::stoi(m[1].str());
  const int h = std::stoi(m[2].str());
  // Both bounds are allowed: 64x8000 passes, 63x1000 and 1600x8001 do not.
  if (w < kMinPictureSide || w > kMaxPictureSide || h < kMinPictureSide || h > kMaxPictureSide)
    throw CLI::ValidationError("--size", "width and height must each lie in " +
                                             std::to_string(kMinPictureSide) + ".." +
                                             std::to_string(kMaxPictureSide) + " pixels");
  return PictureSize{w, h};
}

void CheckPictureName(const std::string& out) {
  if (!HasExtension(out, ".png") && !HasExtension(out, ".svg") && !HasExtension(out, ".pdf"))
    throw CLI::ValidationError("-o", "the picture's name must end in .png, .svg or .pdf: " + out);
}

PictureSize CheckRenderOptions(const RenderOptions& o) {
  CheckBatchOptions(o.batch);
  const PictureSize size = ParsePictureSize(o.size);
  // Only a single picture takes its format from the name in -o. With several files -o names a
  // folder, which needs no picture extension, and --format decides instead.
  if (RunsOnOneFile(o.batch, o.out)) CheckPictureName(o.out);
  return size;
}

}  // namespace orrimap::cli
