#pragma once
// Runs the real orrimap-cli and captures its standard output, standard error and exit status
// separately.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap::cli_test {

struct CliResult {
  int exitCode = -1;  // the process's exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs ORRIMAP_CLI_PATH with `args`, standard input from /dev/null, in the folder `cwd` (the
// test's own when empty). With `outputTo`, standard output goes to that file (opened for
// writing, /dev/full say) instead of being captured.
CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                 const std::string& outputTo = {});
// The same with standard input read from the file `input`.
CliResult RunCliWithInput(const std::vector<std::string>& args, const std::filesystem::path& input);

// Folders and files the tests feed it: the shared test support.
using test_support::PointValue;
using test_support::ReadBytes;
using test_support::ReadText;
using test_support::SpectrumBytes;
using test_support::TempDir;
using test_support::WriteBytes;
using test_support::WriteText;

}  // namespace orrimap::cli_test
