/*
 * Starts a helper program by trying its possible places in order, with the first argument replaced
 * by the path tried. The standard streams are flushed first, so that text still buffered here
 * comes out before the helper's own.
 */
#include "cli/helper_exec.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/platform.h"
#include "cli/cli_messages.h"

namespace orrimap::cli {
namespace {

std::vector<std::filesystem::path> HelperCandidates(const char* name) {
  const std::string self = platform::RunningExecutable();
  if (self.empty()) return {};
  const std::filesystem::path dir = platform::PathOf(self).parent_path();
  const std::string file = std::string(name) + platform::kProgramSuffix;
  return {dir / file, dir.parent_path() / "libexec" / "orrimap" / file};
}

}  // namespace

int ExecHelper(const char* name, const char* what, int argc, char** argv) {
  std::cout.flush();
  std::cerr.flush();
  // Stands as the reason in the message when there are no candidates at all.
  int error = ENOENT;
  std::string tried;
  for (const std::filesystem::path& candidate : HelperCandidates(name)) {
    std::vector<std::string> args(argv, argv + argc);
    std::string program = platform::TextOf(candidate);
    args[0] = program;
    int status = 0;
    error = platform::RunProgram(program, args, status);
    if (error == 0) return status;
    if (tried.empty()) tried = program;
    // Only a missing file leads on to the next candidate. With another error, such as a denied
    // permission, the search ends and that path is reported; if all are missing, the first one is
    // named.
    if (error != ENOENT) {
      tried = program;
      break;
    }
  }
  PrintError(ErrorText(std::string("cannot start the ") + what + " " + (tried.empty() ? name : tried) + ": " +
                       std::strerror(error)));
  return kExitFailure;
}

}  // namespace orrimap::cli
