#include "cli/render/offscreen_gui.h"

#include "cli/cli_messages.h"

namespace orrimap::cli {
namespace {

// Standard error carries the load's messages, one a line: Qt's own notes (about the runtime
// folder, fonts and the like) stay out of it; only its errors get through.
void QtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintError(text.toStdString());
}

}  // namespace

// Nothing here waits for events; GLib's loop takes a little longer to start.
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

}  // namespace orrimap::cli
