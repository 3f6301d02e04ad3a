#pragma once
// The four windows of the viewer, created at start-up in this order and kept for the whole
// run: the main window, the cross-section window, the ASCII export dialog and the About box.
// Only the main window is shown; the others are reached through it.
#include <memory>

#include "app/ui/TAboutBox.h"
#include "app/ui/TMainForm.h"
#include "crosssection/ui/TCSForm.h"
#include "export/ui/TSaveAsciiDlg.h"
#include "gui/GuiMessages.h"

namespace orrimap {

class ViewerWindows {
  // First, so that it is made before and outlives the windows that show its boxes.
  std::unique_ptr<UserMessages> ownMessages_;

 public:
  // Message boxes of the logic as modal boxes.
  ViewerWindows();
  // Message boxes of the logic go to `messages` (tests record them); it must outlive this.
  explicit ViewerWindows(UserMessages& messages);

  TMainForm MainForm;
  TCSForm CSForm;
  TSaveAsciiDlg SaveAsciiDlg;
  TAboutBox AboutBox;

 private:
  void ConnectWindows();
};

}  // namespace orrimap
