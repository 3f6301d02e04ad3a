#pragma once
// The application object of orrimap-cli, shared by the executable that runs info, export and
// synth and by the one that draws pictures for render, so that both speak alike: the same
// name, version, help footer and handling of a bad command line.
#include <CLI/CLI.hpp>

namespace orrimap::cli {

// Name, description, --version and the help footer; exactly one subcommand is required.
void SetUpCliApp(CLI::App& app);

// Parses the command line and runs the chosen subcommand's callback, which stores its exit
// status in `status`. Help and version print to standard output and give 0 (1 when standard
// output refuses them, with the reason on standard error); every parse error,
// including the checks the subcommands make after parsing, gives 2; any other failure is
// printed as FailureText reports it ("Error: <reason>") and gives 1.
int RunCliApp(CLI::App& app, int argc, char** argv, const int& status);

}  // namespace orrimap::cli
