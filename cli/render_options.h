#pragma once
// The command line of render: its options, their help and the checks made before anything is
// loaded. Shared by orrimap-cli, which checks them, and the helper orrimap-render, which draws.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/dimension_options.h"

namespace orrimap::cli {

struct PictureSize {
  int width = 1600;
  int height = 1000;
};

struct RenderOptions {
  std::string file;
  Dimensions dims;
  int colorSet = 8;
  bool log = false;
  bool noForceMin = false;
  std::string size = "1600x1000";
  std::string out;
};

// Registers the subcommand "render" and its options on `app`; the caller installs the callback.
CLI::App* AddRenderOptions(CLI::App& app, RenderOptions& options);

// "WIDTHxHEIGHT", each 64..8000 pixels; throws CLI::ValidationError (a usage error) otherwise.
PictureSize ParsePictureSize(const std::string& text);
// The picture's name must end in .png, .svg or .pdf (any case); throws CLI::ValidationError.
void CheckPictureName(const std::string& out);

}  // namespace orrimap::cli
