// orrimap-cli render: the options are checked here, with the same messages and exit statuses
// as every other subcommand; the picture is drawn by orrimap-render, the one executable of the
// companion that links Qt, so that info, export and synth start without loading it.
#include <memory>

#include "base/safe_file.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/file_command.h"
#include "cli/helper_exec.h"
#include "cli/render_options.h"

namespace orrimap::cli {

void AddRenderCommand(CLI::App& app, int& status, int argc, char** argv) {
  auto o = std::make_shared<RenderOptions>();
  CLI::App* cmd = AddRenderOptions(app, *o);
  cmd->callback([o, &status, argc, argv] {
    // Checked before anything is loaded: these are usage errors.
    CheckRenderOptions(*o);
    // A single picture's name is refused here already, so that the renderer is not even
    // started for it; the pictures of several files are checked as each is written.
    status = RunReportingFailures([&] {
      if (RunsOnOneFile(o->batch, o->out)) CheckOutputTarget(o->out, {o->batch.files.front()});
      return ExecHelper("orrimap-render", "picture renderer", argc, argv);
    });
  });
}

}  // namespace orrimap::cli
