// orrimap-cli convert: the options are checked here, with the same messages and exit statuses
// as every other subcommand; the files are written by orrimap-convert, which links the NetCDF
// library (and the HDF5 and network libraries it brings), so that the other commands start
// without loading them.
#include <memory>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/convert_options.h"
#include "cli/helper_exec.h"

namespace orrimap::cli {

void AddConvertCommand(CLI::App& app, int& status, int argc, char** argv) {
  auto o = std::make_shared<ConvertOptions>();
  CLI::App* cmd = AddConvertOptions(app, *o);
  cmd->callback([o, &status, argc, argv] {
    CheckConvertOptions(*o);
#ifdef ORRIMAP_WITHOUT_NETCDF
    // The Windows build: no NetCDF library is to be had for it.
    static_cast<void>(argc);
    static_cast<void>(argv);
    throw std::runtime_error(
        "this orrimap-cli was built without the NetCDF library: convert --to netcdf "
        "is not available; nothing written");
#else
    status = ExecHelper("orrimap-convert", "NetCDF writer", argc, argv);
#endif
  });
}

}  // namespace orrimap::cli
