#pragma once
// The files of a command and how many are worked on at once: FILE..., --files-from, --shard,
// -j/--jobs and --quiet, shared by info, export, render and convert.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/batch_run.h"

namespace orrimap::cli {

struct BatchOptions {
  std::vector<std::string> files;
  std::string filesFrom;
  std::string shard;
  int jobs = 0;  // 0: the number of cores
  bool quiet = false;
};

// Adds FILE... and the options above to `cmd`.
void AddBatchOptions(CLI::App& cmd, BatchOptions& options);

// Exactly one FILE and neither --files-from nor --shard: the command runs as it always has,
// for that one file, printing as it goes and without the name before its messages.
bool IsSingleFile(const BatchOptions& options);

// The usage checks made before anything is read: at least one FILE or --files-from, a
// well-formed --shard. Throws CLI::ParseError (a usage error).
void CheckBatchOptions(const BatchOptions& options);

// The FILEs followed by the names of --files-from's list, cut to the shard. Throws
// std::system_error when the list cannot be read.
std::vector<std::string> BatchFiles(const BatchOptions& options);

// -j (the number of cores when not given) and whether the progress line is shown (standard
// error a terminal and no --quiet).
BatchSettings BatchSettingsOf(const BatchOptions& options);

}  // namespace orrimap::cli
