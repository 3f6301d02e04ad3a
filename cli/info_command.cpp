#include "cli/commands.h"

namespace orrimap::cli {

void AddInfoCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("info", "not written yet");
  cmd->callback([&status] { status = 1; });
}

}  // namespace orrimap::cli
