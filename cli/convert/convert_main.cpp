// orrimap-convert: the helper that orrimap-cli convert becomes. It takes orrimap-cli's command
// line ("convert FILE... --to netcdf [-o OUT]") and writes NetCDF through the NetCDF library;
// keeping it apart lets the other subcommands start without loading that library.
#include <CLI/CLI.hpp>

#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "cli/convert/convert_files.h"

int main(int argc, char** argv) {
  namespace cli = orrimap::cli;
  CLI::App app;
  cli::SetUpCliApp(app);
  int status = cli::kExitOk;
  cli::AddConvertFilesCommand(app, status);
  return cli::RunCliApp(app, argc, argv, status);
}
