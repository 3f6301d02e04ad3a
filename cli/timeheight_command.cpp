// orrimap-cli timeheight: the options are checked here, with the same messages and exit
// statuses as every other subcommand; the files are loaded and the picture drawn by
// orrimap-render, the one executable of the companion that links Qt.
#include <memory>

#include "base/safe_file.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/helper_exec.h"
#include "cli/timeheight_options.h"

namespace orrimap::cli {

void AddTimeHeightCommand(CLI::App& app, int& status, int argc, char** argv) {
  auto o = std::make_shared<TimeHeightOptions>();
  CLI::App* cmd = AddTimeHeightOptions(app, *o);
  cmd->callback([o, &status, argc, argv] {
    CheckTimeHeightOptions(*o);  // usage errors, before anything is read
    status = RunReportingFailures([&] {
      // The picture's name is refused here already, so that the renderer is not even started.
      CheckOutputTarget(o->out, o->batch.files);
      return ExecHelper("orrimap-render", "picture renderer", argc, argv);
    });
  });
}

}  // namespace orrimap::cli
