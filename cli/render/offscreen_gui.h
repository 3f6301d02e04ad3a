#pragma once
// The windows' machinery without a window, for drawing pictures.
#include <QApplication>
#include <memory>

namespace orrimap::cli {

// A QApplication on Qt's offscreen platform unless the caller chose one, with Qt's own event loop
// rather than GLib's; null when one exists already. Qt's notes stay off standard error, which
// carries the load's messages: only its errors get through.
std::unique_ptr<QApplication> StartGuiWithoutDisplay();

}  // namespace orrimap::cli
