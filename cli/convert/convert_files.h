#pragma once
// convert as orrimap-convert runs it: loads each file and writes it as NetCDF.
#include <CLI/CLI.hpp>

namespace orrimap::cli {

// Registers "convert" with the options of orrimap-cli convert and a callback that writes.
void AddConvertFilesCommand(CLI::App& app, int& status);

}  // namespace orrimap::cli
