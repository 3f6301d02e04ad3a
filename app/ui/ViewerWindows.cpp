#include "app/ui/ViewerWindows.h"

namespace orrimap {

ViewerWindows::ViewerWindows()
    : ownMessages_(std::make_unique<GuiMessages>()),
      MainForm(*ownMessages_),
      CSForm(MainForm, &MainForm),
      SaveAsciiDlg(MainForm, *ownMessages_, &MainForm),
      AboutBox(&MainForm) {
  ConnectWindows();
}

ViewerWindows::ViewerWindows(UserMessages& messages)
    : MainForm(messages),
      CSForm(MainForm, &MainForm),
      SaveAsciiDlg(MainForm, messages, &MainForm),
      AboutBox(&MainForm) {
  ConnectWindows();
}

void ViewerWindows::ConnectWindows() {
  MainForm.AboutBox = &AboutBox;
  // The main window has disabled Show Cross Section before it asks; the window re-enables it
  // when it closes, or at once when there is nothing to show.
  MainForm.ShowCrossSection = [this] { CSForm.show(); };
  MainForm.ShowSaveAsciiDialog = [this] { SaveAsciiDlg.exec(); };
}

}  // namespace orrimap
