#include "cli/commands.h"

namespace orrimap::cli {

void AddExportCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("export", "not written yet");
  cmd->callback([&status] { status = 1; });
}

}  // namespace orrimap::cli
