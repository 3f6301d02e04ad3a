// orrimap-cli: the command-line companion of the viewer, for batch work on many files. It links
// no Qt: render, which draws with the viewer's charts, runs in a helper executable of its own.
#include <CLI/CLI.hpp>

#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  namespace cli = orrimap::cli;
  CLI::App app;
  cli::SetUpCliApp(app);
  int status = cli::kExitOk;
  cli::AddInfoCommand(app, status);
  cli::AddExportCommand(app, status);
  cli::AddSynthCommand(app, status);
  cli::AddMomentsCommand(app, status);
  cli::AddRenderCommand(app, status, argc, argv);
  cli::AddConvertCommand(app, status, argc, argv);
  return cli::RunCliApp(app, argc, argv, status);
}
