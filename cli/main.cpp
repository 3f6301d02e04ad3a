// orrimap-cli: the command-line companion of the viewer, for batch work on many files. It links
// no Qt: render, which draws with the viewer's charts, runs in a helper executable of its own.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "base/platform.h"
#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  namespace cli = orrimap::cli;
  namespace platform = orrimap::platform;
  platform::UseBinaryStandardStreams();
  // The arguments as UTF-8, once here at the edge (on Windows from the wide command line).
  std::vector<std::string> arguments = platform::Arguments(argc, argv);
  std::vector<char*> args;
  for (std::string& a : arguments) args.push_back(a.data());
  args.push_back(nullptr);
  argc = static_cast<int>(arguments.size());
  argv = args.data();
  CLI::App app;
  cli::SetUpCliApp(app);
  int status = cli::kExitOk;
  cli::AddInfoCommand(app, status);
  cli::AddExportCommand(app, status);
  cli::AddSynthCommand(app, status);
  cli::AddMomentsCommand(app, status);
  cli::AddRenderCommand(app, status, argc, argv);
  cli::AddConvertCommand(app, status, argc, argv);
  cli::AddTimeHeightCommand(app, status, argc, argv);
  return cli::RunCliApp(app, argc, argv, status);
}
