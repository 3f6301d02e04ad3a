// orrimap-cli convert: the options are checked here, with the same messages and exit statuses
// as every other subcommand; the files are written by orrimap-convert, which links the NetCDF
// library (and the HDF5 and network libraries it brings), so that the other commands start
// without loading them.
#include <memory>

#include "cli/commands.h"
#include "cli/convert_options.h"
#include "cli/helper_exec.h"

namespace orrimap::cli {

void AddConvertCommand(CLI::App& app, int& status, int argc, char** argv) {
  auto o = std::make_shared<ConvertOptions>();
  CLI::App* cmd = AddConvertOptions(app, *o);
  cmd->callback([o, &status, argc, argv] {
    CheckConvertOptions(*o);
    status = ExecHelper("orrimap-convert", "NetCDF writer", argc, argv);
  });
}

}  // namespace orrimap::cli
