// orrimap-cli: the command-line companion of the viewer, for batch work on many files.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Command-line companion of the ORRIMAP spectrum data viewer", "orrimap-cli"};
  app.set_version_flag("--version", std::string("orrimap-cli ") + ORRIMAP_VERSION);
  app.require_subcommand(1);
  int status = 0;
  orrimap::cli::AddInfoCommand(app, status);
  orrimap::cli::AddExportCommand(app, status);
  orrimap::cli::AddSynthCommand(app, status);
#ifdef ORRIMAP_WITH_RENDER
  orrimap::cli::AddRenderCommand(app, status);
#endif
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = app.exit(e);  // prints help/version to stdout, errors to stderr
    return rc == 0 ? 0 : 2;
  } catch (const std::exception& e) {
    std::cerr << "orrimap-cli: " << e.what() << '\n';
    return 1;
  }
  return status;
}
