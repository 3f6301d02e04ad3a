/*
 * Catches what commands throw in two places, notify() for events the toolkit delivers and
 * RunCommand() for direct calls. Both pass the failure to Present(), which uses the installed
 * presenter or, when there is none, a message box.
 */
#include "gui/OrrimapApplication.h"

#include <QMessageBox>

#include "gui/GuiMessages.h"

namespace orrimap {

namespace {
// Built at first use and returned by reference, so that SetFailurePresenter() can replace it at
// any time.
FailurePresenter& Presenter() {
  static FailurePresenter presenter;
  return presenter;
}

void Present(const QString& text) {
  if (Presenter()) {
    Presenter()(text);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), ApplicationTitle(), text);
}
}  // namespace

OrrimapApplication::OrrimapApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("orrimap"));
  // No display name: the toolkit would append it to every window's caption. Message boxes
  // carry the application's title themselves (ApplicationTitle).
  setApplicationVersion(QStringLiteral(ORRIMAP_VERSION));
}

bool OrrimapApplication::notify(QObject* receiver, QEvent* event) {
  // Qt does not support exceptions passing through its event loop, so they must stop here. False
  // reports the event as unhandled.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportFailure(e);
  } catch (...) {
    ReportUnknownFailure();
  }
  return false;
}

void ReportFailure(const std::exception& e) { Present(MessageBoxText(e.what())); }

void ReportUnknownFailure() { Present(QStringLiteral("An unknown failure ended the command.")); }

void SetFailurePresenter(FailurePresenter presenter) { Presenter() = std::move(presenter); }

void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ReportFailure(e);
  } catch (...) {
    ReportUnknownFailure();
  }
}

}  // namespace orrimap
