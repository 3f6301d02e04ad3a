#include "cli/commands.h"

namespace orrimap::cli {

void AddSynthCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("synth", "not written yet");
  cmd->callback([&status] { status = 1; });
}

}  // namespace orrimap::cli
