#pragma once
// --nsets and --nhts, shared by every subcommand that reads or writes a spectrum file.
#include <CLI/CLI.hpp>

namespace orrimap::cli {

struct Dimensions {
  int nsets = 15;  // the viewer's start-up values
  int nhts = 15;
};

// Adds --nsets and --nhts, each limited to 1..50 (outside: a usage error). Their product is
// not checked here: the load turns away more than 900 records.
void AddDimensionOptions(CLI::App& cmd, Dimensions& dims);

// Throws CLI::ValidationError (a usage error) when `value`, given as `option`, lies outside
// 1..`limit`; `what` names the limit ("NSets").
void CheckSelector(const char* option, int value, int limit, const char* what);

}  // namespace orrimap::cli
