// Draws the intensity map of a spectrum file, colour bar included, as the viewer shows it after
// Load/Disp, into a PNG, SVG or PDF file. Needs no display.
#include "cli/render/render_picture.h"

#include <memory>
#include <string>

#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/file_command.h"
#include "cli/render/offscreen_gui.h"
#include "cli/render/render_batch.h"
#include "cli/render_options.h"
#include "data/spectrum_dataset.h"
#include "map/ui/MapPicture.h"

namespace orrimap::cli {
namespace {

int RunRender(const std::string& file, const std::string& out, const RenderOptions& o, PictureSize size) {
  // The name has been checked before the renderer started; the picture's writer checks it again
  // as it writes.
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
  RenderMapPicture(ds, PictureOptionsOf(o, size), out);
  return kExitOk;
}

}  // namespace

void AddRenderPictureCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<RenderOptions>();
  CLI::App* cmd = AddRenderOptions(app, *o);
  cmd->callback([o, &status] {
    const PictureSize size = CheckRenderOptions(*o);
    FileCommand command = RenderFilesCommand(*o, size);
    command.single = [&](const std::string& file, const std::string& out, std::ostream&) {
      return RunRender(file, out, *o, size);
    };
    status = RunFileCommand(o->batch, command);
  });
}

}  // namespace orrimap::cli
