// Draws the intensity map of a spectrum file, colour bar included, as the viewer shows it after
// Load/Disp, into a PNG, SVG or PDF file. Needs no display.
#include "cli/render/render_picture.h"

#include <QApplication>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>

#include "base/safe_file.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/render_options.h"
#include "data/spectrum_dataset.h"
#include "map/ui/MapPicture.h"

namespace orrimap::cli {
namespace {

// Standard error carries the load's messages, one a line: Qt's own notes (about the runtime
// folder, fonts and the like) stay out of it; only its errors get through.
void QtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintError(text.toStdString());
}

// The windows' machinery without a window: Qt's offscreen platform unless the caller chose
// one, and Qt's own event loop rather than GLib's (nothing here waits for events; GLib's takes
// a little longer to start).
std::unique_ptr<QApplication> StartGuiWithoutDisplay() {
  if (QApplication::instance()) return nullptr;
  qInstallMessageHandler(QtErrorsOnly);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  static int argc = 1;
  static char name[] = "orrimap-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

int RunRender(const RenderOptions& o, PictureSize size) {
  CheckOutputTarget(o.out, {o.file});
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(o.file, o.dims, ds, messages)) return kExitFailure;
  ds.LogScale = o.log;
  const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
  MapPictureOptions picture;
  picture.colorSet = static_cast<std::uint32_t>(o.colorSet);
  picture.forceMinTo0 = !o.noForceMin;
  picture.size = QSize(size.width, size.height);
  RenderMapPicture(ds, picture, o.out);
  return kExitOk;
}

}  // namespace

void AddRenderPictureCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<RenderOptions>();
  CLI::App* cmd = AddRenderOptions(app, *o);
  cmd->callback([o, &status] {
    const PictureSize size = ParsePictureSize(o->size);
    CheckPictureName(o->out);
    status = RunReportingFailures([&] { return RunRender(*o, size); });
  });
}

}  // namespace orrimap::cli
