/*
 * Declares the options of timeheight and turns the parsed text into settings ready for loading and
 * drawing. Registration binds each option to a field of the caller's struct; once the parse has
 * filled it, the check converts the texts, tests how they fit together and returns a separate
 * settings struct. Nothing is read from the files here, and a refusal leaves as a CLI11 error that
 * names the option at fault.
 */
#include "cli/timeheight_options.h"

#include <stdexcept>

#include "base/file_names.h"
#include "cli/time_option.h"
#include "moments/moment_quantities.h"

namespace orrimap::cli {
namespace {

// Runs a parser of the campaign layer as a check of `option`: its reason becomes a usage error.
template <typename Parse>
auto Checked(const char* option, Parse parse) {
  // Only std::invalid_argument is translated; other exceptions, CLI11's own among them, pass
  // through unchanged.
  try {
    return parse();
  } catch (const std::invalid_argument& e) {
    throw CLI::ValidationError(option, e.what());
  }
}

// --format wins over the name: "svg" with OUT "a.png" gives svg. Without it the extension decides,
// returned without its dot. The result is one of png, svg and pdf, which the renderer relies on
// when it dereferences PictureKindOf without a test.
std::string FormatOf(const TimeHeightOptions& o) {
  if (!o.format.empty()) return o.format;
  for (const char* ext : {"png", "svg", "pdf"})
    if (HasExtension(o.out, std::string(".") + ext)) return ext;
  throw CLI::ValidationError(
      "-o", "the picture's name must end in .png, .svg or .pdf, or --format say which: " + o.out);
}

}  // namespace

// The options keep references to the fields of `o`, so it must stay alive and in place until the
// parse and the callback are over.
CLI::App* AddTimeHeightOptions(CLI::App& app, TimeHeightOptions& o) {
  auto* cmd = app.add_subcommand(
      "timeheight",
      "Draw the spectral moments of many files as time-height sections into one picture: time\n"
      "along the bottom (the files sorted by --time), the records (or the heights of one data\n"
      "set) up the side, one panel per quantity. A cell with no signal is grey, a gap of more\n"
      "than three times the median interval between the files is left blank. PNG, SVG or PDF by\n"
      "the extension of OUT or --format; an existing OUT is replaced. Needs no display.");
  AddBatchOptions(*cmd, o.batch);
  AddDimensionOptions(*cmd, o.dims);
  AddMomentOptions(*cmd, o.moments);
  AddTimeOption(*cmd, o.time);
  cmd->add_option("--quantity", o.quantity,
                  "The quantities drawn, one panel each, top down: columns of 'moments', separated by\n"
                  "commas")
      ->capture_default_str()
      ->type_name("Q[,Q...]");
  cmd->add_option("--rows", o.rows, "The rows: every record, or height:S the heights of data set S")
      ->capture_default_str()
      ->type_name("records|height:S");
  cmd->add_option("--range", o.ranges,
                  "The colour scale of quantity Q from LO to HI (default: its 1st to 99th percentile,\n"
                  "symmetric about 0 for the Doppler shift and the skewness); repeatable")
      ->type_name("Q:LO:HI");
  AddHeightOptions(*cmd, o.heights, "(with --rows height:S)");
  cmd->add_option("--size", o.size, "Picture size in pixels, WIDTHxHEIGHT, each 64..8000")
      ->capture_default_str();
  cmd->add_option("-o,--output", o.out, "Picture file to write (.png, .svg or .pdf)")
      ->required()
      ->type_name("OUT");
  // Left empty when not given, which is how FormatOf knows to go by the extension.
  cmd->add_option("--format", o.format, "Picture format: png, svg or pdf (default: by the extension of OUT)")
      ->check(CLI::IsMember({"png", "svg", "pdf"}));
  return cmd;
}

// The first check that fails throws, so their order decides which error a user with several
// mistakes sees.
TimeHeightSettings CheckTimeHeightOptions(const TimeHeightOptions& o) {
  CheckBatchOptions(o.batch);
  TimeHeightSettings s;
  s.size = ParsePictureSize(o.size);
  s.format = FormatOf(o);
  s.load.nsets = o.dims.nsets;
  s.load.nhts = o.dims.nhts;
  s.load.time = o.time;
  // The parsed quantities are indexes into kMomentQuantities, which the check below uses to look
  // up each one's name and conditions.
  s.load.selection.quantities = Checked("--quantity", [&] { return ParseQuantities(o.quantity); });
  // Parsing and the test against NSets share one wrapper, so a malformed text and a data set out
  // of range are both reported under --rows.
  s.load.selection.rows = Checked("--rows", [&] {
    const CampaignRows rows = ParseRows(o.rows);
    CheckRows(rows, o.dims.nsets);
    return rows;
  });
  s.load.selection.moments = o.moments.options;
  // A quantity these settings do not compute would be a panel of nothing.
  for (const std::size_t q : s.load.selection.quantities)
    if (!kMomentQuantities[q].GivenWith(o.moments.options))
      throw CLI::ValidationError("--quantity", "'" + std::string(kMomentQuantities[q].name) +
                                                   "' is not computed with these settings (peak_count needs "
                                                   "--max-peaks 2 or more, unfolded_shift --continuity on)");
  for (const std::string& text : o.ranges)
    s.ranges.push_back(Checked("--range", [&] { return ParseQuantityRange(text); }));
  // Set 0 stands for rows of every record, where no single height scale applies; height options
  // given there are refused instead of being silently ignored.
  if (o.heights.Given() && s.load.selection.rows.set == 0)
    throw CLI::ValidationError("--height-start", "the heights' options need --rows height:S");
  s.height = CheckHeightOptions(o.heights);
  return s;
}

}  // namespace orrimap::cli
