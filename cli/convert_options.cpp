/*
 * Declares convert's command line and checks what the option declarations alone do not.
 * orrimap-cli and orrimap-convert both register through AddConvertOptions and call
 * CheckConvertOptions first in their callbacks, so a command line handed on is read alike in both.
 * Parsing writes into the caller's ConvertOptions by reference, so that object must outlive the
 * parse; both callers keep it in a shared_ptr held by the callback.
 */
#include "cli/convert_options.h"

#include "cli/output_folder.h"
#include "cli/time_option.h"

namespace orrimap::cli {

CLI::App* AddConvertOptions(CLI::App& app, ConvertOptions& o) {
  auto* cmd = app.add_subcommand(
      "convert",
      "Load spectrum files as the viewer's Load/Disp does and write each as NetCDF-4 for Python\n"
      "(xarray, netCDF4) and the NetCDF tools: variable spectrum(set, height, point) holding the\n"
      "loaded 32-bit values, coordinates set and height (from 1) and point (the map's frequency,\n"
      "-127..128), the spectral moments of each record on (set, height), and what the load found\n"
      "and the moments' settings as attributes. Without -o each output lies beside its file,\n"
      "under its name with .nc; an existing output is refused unless --force. With --combine\n"
      "every file goes into the one file OUT along an unlimited dimension time, sorted by --time.");
  AddBatchOptions(*cmd, o.batch);
  AddDimensionOptions(*cmd, o.dims);
  AddMomentOptions(*cmd, o.moments);
  cmd->add_option("--to", o.to, "Format to write: netcdf")->required()->check(CLI::IsMember({"netcdf"}));
  cmd->add_option("-o,--output", o.out,
                  "NetCDF file to write for one FILE (or with --combine); the folder of the outputs\n"
                  "with several files, or with one when OUT ends in '/'")
      ->type_name("OUT");
  cmd->add_flag("--force", o.force, "Overwrite outputs that exist (else they are refused)");
  CLI::Option* combine =
      cmd->add_flag("--combine", o.combine,
                    "Write every file into the one NetCDF file OUT (-o), one step of the dimension time per\n"
                    "file; all or nothing: a file that cannot be read leaves no OUT");
  // Must come before get_option below, which throws when no --time is registered.
  AddTimeOption(*cmd, o.time);
  // One file per output has no time axis to put the files on.
  cmd->get_option("--time")->needs(combine);
  cmd->add_flag("--no-spectra", o.noSpectra, "Leave the variable spectrum out (the moments only)");
  AddHeightOptions(*cmd, o.heights, "(adds the coordinate physical_height)");
  return cmd;
}

// Called from the subcommand's callback, inside app.parse, so a ValidationError reaches RunCliApp
// as a parse error and gives exit status 2.
void CheckConvertOptions(const ConvertOptions& o) {
  CheckBatchOptions(o.batch);
  if (o.out == "-") throw CLI::ValidationError("-o", "NetCDF is written to files, not to standard output");
  if (o.combine && (o.out.empty() || IsFolderOutput(o.out)))
    throw CLI::ValidationError("-o", "--combine writes one file: -o must name it");
  // The returned axis is dropped here; SchemaSettingsOf calls this again for the values when
  // heights are given.
  CheckHeightOptions(o.heights);
}

}  // namespace orrimap::cli
