#pragma once
// The helper executables orrimap-cli becomes for the commands whose libraries it does not load
// itself (Qt for render, NetCDF for convert), so that the others start without them.
namespace orrimap::cli {

// Becomes the helper `name` with the same command line: beside this executable in the build
// tree, in <prefix>/libexec/orrimap once installed. On POSIX the process becomes the helper and
// this returns only when that failed; on Windows the helper runs as a process of its own and its
// exit status is the result. A helper that cannot be started is reported as "Error: cannot
// start the <what> <helper>: <reason>", and the result is then the exit status of a failure.
int ExecHelper(const char* name, const char* what, int argc, char** argv);

}  // namespace orrimap::cli
