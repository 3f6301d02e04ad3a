#pragma once
// The command line of convert: shared by orrimap-cli, which checks it, and the helper
// orrimap-convert, which links the NetCDF library and writes.
#include <CLI/CLI.hpp>
#include <string>

#include "campaign/file_time.h"
#include "cli/batch_options.h"
#include "cli/dimension_options.h"
#include "cli/height_options.h"
#include "cli/moment_options.h"

namespace orrimap::cli {

struct ConvertOptions {
  BatchOptions batch;
  Dimensions dims;
  MomentSettings moments;
  HeightOptions heights;
  std::string to;
  std::string out;  // empty: each output beside its file
  bool force = false;
  bool noSpectra = false;
  bool combine = false;  // every file into the one file -o names, along time
  TimeRule time;         // the files' times with --combine
};

// Registers the subcommand "convert" and its options on `app`; the caller installs the callback.
CLI::App* AddConvertOptions(CLI::App& app, ConvertOptions& options);

// The usage checks made before anything is loaded. Throws CLI::ParseError.
void CheckConvertOptions(const ConvertOptions& options);

}  // namespace orrimap::cli
