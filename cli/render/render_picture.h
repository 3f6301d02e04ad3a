#pragma once
// render as orrimap-render runs it: loads the file and draws the picture with Qt.
#include <CLI/CLI.hpp>

namespace orrimap::cli {

// Registers "render" with the options of orrimap-cli render and a callback that draws.
void AddRenderPictureCommand(CLI::App& app, int& status);

}  // namespace orrimap::cli
