#pragma once
// The subcommands of orrimap-cli. Each Add...Command registers its subcommand and its options
// on the application; the callback it installs runs the command and stores the process exit
// status in `status`: 0 success (warnings allowed), 1 load or export failure, 2 usage.
#include <CLI/CLI.hpp>

namespace orrimap::cli {

void AddInfoCommand(CLI::App& app, int& status);
void AddExportCommand(CLI::App& app, int& status);
void AddSynthCommand(CLI::App& app, int& status);
void AddMomentsCommand(CLI::App& app, int& status);
// render's options are checked here; the drawing itself is done by the helper executable
// orrimap-render, which this process becomes (with the same command line) once they pass.
void AddRenderCommand(CLI::App& app, int& status, int argc, char** argv);
// Likewise convert's, done by the helper orrimap-convert.
void AddConvertCommand(CLI::App& app, int& status, int argc, char** argv);
// Likewise timeheight's, loaded and drawn by orrimap-render.
void AddTimeHeightCommand(CLI::App& app, int& status, int argc, char** argv);

}  // namespace orrimap::cli
