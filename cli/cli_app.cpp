#include "cli/cli_app.h"

#include <cerrno>
#include <exception>
#include <string>

#include "cli/cli_messages.h"

namespace orrimap::cli {

void SetUpCliApp(CLI::App& app) {
  app.name("orrimap-cli");
  app.description("Command-line companion of the ORRIMAP spectrum data viewer");
  app.set_version_flag("--version", std::string("orrimap-cli ") + ORRIMAP_VERSION);
  app.require_subcommand(1);
  // Inherited by the subcommands' help.
  app.footer(
      "Exit status: 0 success (warnings allowed), 1 load, export or system failure, 2 bad command line.");
}

int RunCliApp(CLI::App& app, int argc, char** argv, const int& status) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    errno = 0;
    const int rc = app.exit(e);
    if (rc != 0) return kExitUsage;
    // Help and version are output too: one that cannot be written is a failure.
    return RunReportingFailures([] {
      FlushStandardOutput();
      return kExitOk;
    });
  } catch (const std::exception& e) {
    PrintError(FailureText(e));
    return kExitFailure;
  }
  return status;
}

}  // namespace orrimap::cli
