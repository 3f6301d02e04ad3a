#pragma once
// The helper executables orrimap-cli becomes for the commands whose libraries it does not load
// itself (Qt for render, NetCDF for convert), so that the others start without them.
namespace orrimap::cli {

// Becomes the helper `name` with the same command line: beside this executable in the build
// tree, in <prefix>/libexec/orrimap once installed. Returns only when that failed, having
// printed "Error: cannot start the <what> <helper>: <reason>"; the result is then the exit
// status.
int ExecHelper(const char* name, const char* what, int argc, char** argv);

}  // namespace orrimap::cli
