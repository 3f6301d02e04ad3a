// orrimap-cli export: writes the ASCII export file as the SAVE button of the export dialog does.
#include <iostream>
#include <memory>
#include <string>

#include "base/safe_file.h"
#include "cli/batch_options.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/file_command.h"
#include "data/spectrum_dataset.h"
#include "export/export_file.h"
#include "export/export_messages.h"
#include "export/save_options.h"

namespace orrimap::cli {
namespace {

struct ExportCommandOptions {
  std::string file;  // the one being exported
  Dimensions dims;
  std::string region = "record";
  int set = 0;     // only when --set is given; else NSets
  int height = 0;  // only when --height is given; else NHts
  bool raw = false;
  bool column = false;
  bool noForceMin = false;
  bool force = false;
  std::string out;
  bool setGiven = false;
  bool heightGiven = false;
};

TSaveRegion RegionOf(const std::string& name) {
  if (name == "set") return TSaveRegion::srOneSet;
  if (name == "all") return TSaveRegion::srAllData;
  return TSaveRegion::srOneRecord;
}

// The options as the dialog shows them at first, changed by the command line.
TSaveOptions SaveOptionsOf(const ExportCommandOptions& o) {
  TSaveOptions s;
  s.SaveFileName = o.out;
  s.Region = RegionOf(o.region);
  s.SetNo = static_cast<std::uint16_t>(o.setGiven ? o.set : o.dims.nsets);
  s.HeightNo = static_cast<std::uint16_t>(o.heightGiven ? o.height : o.dims.nhts);
  s.Normalized = !o.raw;
  s.ByRow = !o.column;
  s.ForceMinTo0 = !o.noForceMin;
  return s;
}

int RunExport(const ExportCommandOptions& o) {
  // Refused before the load: an existing file without --force, and even with it, never the
  // spectrum file itself, nor a device, FIFO or socket.
  if (o.out != "-") CheckOutputTarget(o.out, {o.file}, WhenExistsFor(o.force));
  SpectrumDataSet ds;
  StderrMessages loadMessages;
  if (!LoadForCommand(o.file, o.dims, ds, loadMessages)) return kExitFailure;
  const TSaveOptions save = SaveOptionsOf(o);
  try {
    if (o.out == "-") {
      ExportAsciiToStdout(ds, save);
      std::cout.flush();
      return kExitOk;
    }
    // The overwrite question, asked when the file has come meanwhile, is answered by --force.
    StderrMessages exportMessages(o.force);
    if (ExportAscii(ds, save, exportMessages) == ExportOutcome::Declined) throw OutputExists(o.out);
  } catch (const ExportError& e) {
    PrintError(e.what());
    return kExitFailure;
  }
  return kExitOk;
}

// Several files go into the folder -o names, each under the name the export dialog proposes.
int RunExportOnFiles(const ExportCommandOptions& o, const BatchOptions& batch) {
  FileCommand command;
  command.out = o.out;
  command.outputName = [](const std::string& name) { return DefaultExportName(name); };
  command.work = [&](const std::string& file, const std::string& out, std::ostream&) {
    ExportCommandOptions one = o;
    one.file = file;
    one.out = out;
    return RunExport(one);
  };
  return RunFileCommand(batch, command);
}

}  // namespace

void AddExportCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<ExportCommandOptions>();
  auto batch = std::make_shared<BatchOptions>();
  auto* cmd = app.add_subcommand(
      "export",
      "Load a spectrum file and write records of it as an ASCII export file, exactly as the SAVE\n"
      "button of the viewer's export dialog does. Without options: the last record (set NSET,\n"
      "height NHTS), normalized, one record per line, minimum forced to 0. Several files are\n"
      "written into the folder OUT, each under its name with .ASC, as the dialog proposes it.");
  AddBatchOptions(*cmd, *batch);
  AddDimensionOptions(*cmd, o->dims);
  cmd->add_option("--region", o->region,
                  "Records to write: 'record' (one record), 'set' (one data set) or 'all'")
      ->check(CLI::IsMember({"record", "set", "all"}))
      ->capture_default_str();
  auto* setOption = cmd->add_option("--set", o->set,
                                    "Data set to write, 1..NSets (default NSets); "
                                    "used by --region record and set");
  auto* heightOption = cmd->add_option("--height", o->height,
                                       "Height to write, 1..NHts (default NHts); "
                                       "used by --region record");
  cmd->add_flag("--raw", o->raw, "Write the values as loaded instead of normalized");
  cmd->add_flag("--column", o->column,
                "One line per point (records as columns) instead of one line per record");
  cmd->add_flag("--no-force-min", o->noForceMin, "Do not subtract the minimum from every value");
  cmd->add_flag("--force", o->force, "Overwrite OUT when it exists (else an existing OUT is refused)");
  cmd->add_option("-o,--output", o->out,
                  "ASCII export file to write; '-' writes to standard output; the folder of the\n"
                  "outputs with several files, or with one when OUT ends in '/'")
      ->required()
      ->type_name("OUT");
  cmd->callback([o, batch, setOption, heightOption, &status] {
    CheckBatchOptions(*batch);
    o->setGiven = setOption->count() > 0;
    o->heightGiven = heightOption->count() > 0;
    // Checked before anything is loaded: a selector beyond the dimensions is a usage error.
    if (o->setGiven) CheckSelector("--set", o->set, o->dims.nsets, "NSets");
    if (o->heightGiven) CheckSelector("--height", o->height, o->dims.nhts, "NHts");
    status = RunExportOnFiles(*o, *batch);
  });
}

}  // namespace orrimap::cli
