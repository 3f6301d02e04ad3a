// orrimap-cli: the command-line companion of the viewer, for batch work on many files.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "cli/cli_messages.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  namespace cli = orrimap::cli;
  CLI::App app{"Command-line companion of the ORRIMAP spectrum data viewer", "orrimap-cli"};
  app.set_version_flag("--version", std::string("orrimap-cli ") + ORRIMAP_VERSION);
  app.require_subcommand(1);
  // Inherited by the subcommands' help.
  app.footer(
      "Exit status: 0 success (warnings allowed), 1 load, export or system failure, 2 bad command line.");
  int status = cli::kExitOk;
  cli::AddInfoCommand(app, status);
  cli::AddExportCommand(app, status);
  cli::AddSynthCommand(app, status);
#ifdef ORRIMAP_WITH_RENDER
  cli::AddRenderCommand(app, status);
#endif
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version print to standard output and succeed; every other parse error,
    // including the checks the subcommands make after parsing, is a usage error.
    const int rc = app.exit(e);
    return rc == 0 ? cli::kExitOk : cli::kExitUsage;
  } catch (const std::exception& e) {
    cli::PrintError(std::string("Error: ") + e.what());
    return cli::kExitFailure;
  }
  return status;
}
