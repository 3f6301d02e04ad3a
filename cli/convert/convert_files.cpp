#include "cli/convert/convert_files.h"

#include <filesystem>
#include <memory>
#include <string>

#include "base/safe_file.h"
#include "cli/batch_run.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/convert_options.h"
#include "cli/output_folder.h"
#include "data/spectrum_dataset.h"
#include "netcdf/netcdf_file.h"

namespace orrimap::cli {
namespace {

std::string NetcdfName(const std::string& name) { return WithExtension(name, ".nc"); }

// Loads `file` and writes it to `out` through the safe writer: the library writes the
// temporary file by name, which replaces `out` only once complete.
int ConvertOne(const std::string& file, const std::string& out, const ConvertOptions& o,
               const NetcdfProvenance& provenance) {
  std::error_code ec;
  if (!o.force && std::filesystem::exists(out, ec)) {
    PrintError("Error: " + out + " already exists; nothing written (use --force to overwrite it).");
    return kExitFailure;
  }
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  SafeFileWriter writer(out, {file});
  WriteNetcdf(ds, writer.TemporaryPath(), provenance);
  writer.Commit(o.force);
  return kExitOk;
}

// The outputs in the folder -o names, or beside their files.
FolderOutputs PlanOutputs(const ConvertOptions& o) {
  if (!o.out.empty()) return PlanFolderOutputs(o.batch, o.out, NetcdfName);
  FolderOutputs plan;
  plan.files = BatchFiles(o.batch);
  for (const std::string& file : plan.files) {
    const std::filesystem::path path(file);
    plan.outputs.push_back((path.parent_path() / NetcdfName(path.filename().string())).string());
  }
  CheckOutputsDistinct(plan.files, plan.outputs);
  return plan;
}

int ConvertEachFile(const ConvertOptions& o, const NetcdfProvenance& provenance) {
  const FolderOutputs plan = PlanOutputs(o);
  return RunBatch(plan.files, BatchSettingsOf(o.batch), [&](const std::string& file, std::size_t index) {
    return CaptureFileWork([&](std::ostream&) { return ConvertOne(file, plan.outputs[index], o, provenance); });
  });
}

}  // namespace

void AddConvertFilesCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<ConvertOptions>();
  CLI::App* cmd = AddConvertOptions(app, *o);
  cmd->callback([o, &status] {
    CheckConvertOptions(*o);
    const NetcdfProvenance provenance{std::string("orrimap-cli ") + ORRIMAP_VERSION, UtcTimestamp()};
    if (ConvertsOneFile(*o))
      status = RunReportingFailures([&] { return ConvertOne(o->batch.files.front(), o->out, *o, provenance); });
    else
      status = ConvertEachFile(*o, provenance);
  });
}

}  // namespace orrimap::cli
