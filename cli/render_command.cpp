#include "cli/commands.h"

namespace orrimap::cli {

void AddRenderCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("render", "not written yet");
  cmd->callback([&status] { status = 1; });
}

}  // namespace orrimap::cli
