#include "cli/convert/convert_files.h"

#include <memory>
#include <ostream>
#include <string>

#include "base/file_names.h"
#include "base/safe_file.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/convert/combine_files.h"
#include "cli/convert_options.h"
#include "cli/file_command.h"
#include "data/spectrum_dataset.h"
#include "netcdf/netcdf_file.h"

namespace orrimap::cli {
namespace {

// Loads `file` and writes it to `out` through the safe writer: the library writes the
// temporary file by name, which replaces `out` only once complete. The output is refused before
// the load: an existing file without --force, and never the spectrum file itself, nor a device,
// FIFO or socket.
int ConvertOne(const std::string& file, const std::string& out, const ConvertOptions& o,
               const Provenance& provenance) {
  const WhenExists whenExists = WhenExistsFor(o.force);
  CheckOutputTarget(out, {file}, whenExists);
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  SafeFileWriter writer(out, {file}, whenExists);
  WriteNetcdf(ds, writer.TemporaryPath(), provenance, SchemaSettingsOf(o));
  writer.Commit();
  return kExitOk;
}

}  // namespace

void AddConvertFilesCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<ConvertOptions>();
  CLI::App* cmd = AddConvertOptions(app, *o);
  cmd->callback([o, &status] {
    CheckConvertOptions(*o);
    const Provenance provenance{std::string("orrimap-cli ") + ORRIMAP_VERSION, UtcTimestamp()};
    if (o->combine) {
      status = RunReportingFailures([&] { return CombineFiles(*o, provenance); });
      return;
    }
    FileCommand command;
    // Without -o each output lies beside its file.
    if (!o->out.empty()) command.out = o->out;
    command.outputName = [](const std::string& name) { return WithExtension(name, ".nc"); };
    command.work = [&](const std::string& file, const std::string& out, std::ostream&) {
      return ConvertOne(file, out, *o, provenance);
    };
    status = RunFileCommand(o->batch, command);
  });
}

}  // namespace orrimap::cli
