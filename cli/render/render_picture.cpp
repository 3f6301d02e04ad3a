// Draws the intensity map of a spectrum file, colour bar included, as the viewer shows it after
// Load/Disp, into a PNG, SVG or PDF file. Needs no display.
#include "cli/render/render_picture.h"

#include <memory>
#include <string>

#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/render/offscreen_gui.h"
#include "cli/render/render_batch.h"
#include "cli/render_options.h"
#include "data/spectrum_dataset.h"
#include "map/ui/MapPicture.h"

namespace orrimap::cli {
namespace {

int RunRender(const RenderOptions& o, PictureSize size) {
  // The name has been checked before the renderer started; the picture's writer checks it again
  // as it writes.
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(o.batch.files.front(), o.dims, ds, messages)) return kExitFailure;
  const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
  RenderMapPicture(ds, PictureOptionsOf(o, size), o.out);
  return kExitOk;
}

}  // namespace

void AddRenderPictureCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<RenderOptions>();
  CLI::App* cmd = AddRenderOptions(app, *o);
  cmd->callback([o, &status] {
    const PictureSize size = CheckRenderOptions(*o);
    if (RendersOnePicture(*o))
      status = RunReportingFailures([&] { return RunRender(*o, size); });
    else
      status = RenderEachFile(*o, size);
  });
}

}  // namespace orrimap::cli
