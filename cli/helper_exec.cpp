#include "cli/helper_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_messages.h"

namespace orrimap::cli {
namespace {

std::vector<std::filesystem::path> HelperCandidates(const char* name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = self.parent_path();
  return {dir / name, dir.parent_path() / "libexec" / "orrimap" / name};
}

}  // namespace

int ExecHelper(const char* name, const char* what, int argc, char** argv) {
  std::cout.flush();
  std::cerr.flush();
  int error = ENOENT;
  std::string tried;
  for (const std::filesystem::path& candidate : HelperCandidates(name)) {
    std::vector<char*> args(argv, argv + argc);
    std::string program = candidate.string();
    args[0] = program.data();
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    error = errno;
    if (tried.empty()) tried = program;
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
