#pragma once
// timeheight as orrimap-render runs it: loads the files' columns and draws the sections with Qt.
#include <CLI/CLI.hpp>

namespace orrimap::cli {

// Registers "timeheight" with the options of orrimap-cli timeheight and a callback that draws.
void AddTimeHeightPictureCommand(CLI::App& app, int& status);

}  // namespace orrimap::cli
