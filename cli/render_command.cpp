// orrimap-cli render: the options are checked here, with the same messages and exit statuses
// as every other subcommand; the picture is drawn by orrimap-render, the one executable of the
// companion that links Qt, so that info, export and synth start without loading it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/safe_file.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/render_options.h"

namespace orrimap::cli {
namespace {

constexpr const char* kRendererName = "orrimap-render";

// Beside this executable in the build tree; in <prefix>/libexec/orrimap once installed.
std::vector<std::filesystem::path> RendererCandidates() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = self.parent_path();
  return {dir / kRendererName, dir.parent_path() / "libexec" / "orrimap" / kRendererName};
}

// Becomes the renderer with the same command line; returns only when that failed.
int ExecRenderer(int argc, char** argv) {
  std::cout.flush();
  std::cerr.flush();
  int error = ENOENT;
  std::string tried;
  for (const std::filesystem::path& candidate : RendererCandidates()) {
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
  PrintError(std::string("Error: cannot start the picture renderer ") + (tried.empty() ? kRendererName : tried) +
             ": " + std::strerror(error));
  return kExitFailure;
}

}  // namespace

void AddRenderCommand(CLI::App& app, int& status, int argc, char** argv) {
  auto o = std::make_shared<RenderOptions>();
  CLI::App* cmd = AddRenderOptions(app, *o);
  cmd->callback([o, &status, argc, argv] {
    // Checked before anything is loaded: these are usage errors.
    ParsePictureSize(o->size);
    CheckPictureName(o->out);
    // Refused here already, so that the renderer is not even started for it.
    status = RunReportingFailures([&] {
      CheckOutputTarget(o->out, {o->file});
      return ExecRenderer(argc, argv);
    });
  });
}

}  // namespace orrimap::cli
