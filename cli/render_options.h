#pragma once
// The command line of render: its options, their help and the checks made before anything is
// loaded. Shared by orrimap-cli, which checks them, and the helper orrimap-render, which draws.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/batch_options.h"
#include "cli/dimension_options.h"
#include "cli/moment_options.h"

namespace orrimap::cli {

struct PictureSize {
  int width = 1600;
  int height = 1000;
};

struct RenderOptions {
  BatchOptions batch;
  Dimensions dims;
  int colorSet = 8;
  bool log = false;
  bool noForceMin = false;
  bool moments = false;  // --moments: each record's Doppler shift and width marked on the map
  MomentSettings momentSettings;
  std::string size = "1600x1000";
  std::string out;
  std::string format = "png";  // of the pictures of several files
};

// Registers the subcommand "render" and its options on `app`; the caller installs the callback.
CLI::App* AddRenderOptions(CLI::App& app, RenderOptions& options);

// "WIDTHxHEIGHT", each 64..8000 pixels; throws CLI::ValidationError (a usage error) otherwise.
PictureSize ParsePictureSize(const std::string& text);
// The picture's name must end in .png, .svg or .pdf (any case); throws CLI::ValidationError.
void CheckPictureName(const std::string& out);

// The usage checks both executables make before anything is loaded: the files, --size, and a
// single picture's name (RunsOnOneFile: the picture of that file, as render always drew it;
// else every file's picture goes into the folder -o names). Throws CLI::ValidationError.
PictureSize CheckRenderOptions(const RenderOptions& options);

}  // namespace orrimap::cli
