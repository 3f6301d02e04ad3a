// orrimap-render: the helper that orrimap-cli render (and timeheight) becomes. It takes orrimap-cli's command
// line ("render FILE ... -o OUT") and draws the map with the viewer's own charts, which need
// Qt; keeping it apart lets the other subcommands start without loading Qt at all.
#include <CLI/CLI.hpp>

#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "cli/render/picture_heap.h"
#include "cli/render/render_picture.h"
#include "cli/render/timeheight_picture.h"

int main(int argc, char** argv) {
  namespace cli = orrimap::cli;
  cli::PrepareHeapForPicture();
  CLI::App app;
  cli::SetUpCliApp(app);
  int status = cli::kExitOk;
  cli::AddRenderPictureCommand(app, status);
  cli::AddTimeHeightPictureCommand(app, status);
  return cli::RunCliApp(app, argc, argv, status);
}
