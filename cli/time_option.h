#pragma once
// --time: the time of each file (mtime, order or name:FORMAT), for every subcommand that sets
// files along a time axis.
#include <CLI/CLI.hpp>

#include "campaign/file_time.h"

namespace orrimap::cli {

// Adds --time; a text ParseTimeRule refuses is a usage error naming the reason.
void AddTimeOption(CLI::App& cmd, TimeRule& rule);

}  // namespace orrimap::cli
