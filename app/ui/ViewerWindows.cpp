#include "app/ui/ViewerWindows.h"

namespace orrimap {

ViewerWindows::ViewerWindows()
    : ownMessages_(std::make_unique<GuiMessages>()),
      MainForm(*ownMessages_),
      CSForm(MainForm.Document(), &MainForm),
      SaveAsciiDlg(MainForm.Document(), *ownMessages_, &MainForm),
      AboutBox(&MainForm) {
  ConnectWindows();
}

ViewerWindows::ViewerWindows(UserMessages& messages)
    : MainForm(messages),
      CSForm(MainForm.Document(), &MainForm),
      SaveAsciiDlg(MainForm.Document(), messages, &MainForm),
      AboutBox(&MainForm) {
  ConnectWindows();
}

void ViewerWindows::ConnectWindows() {
  MainForm.AboutBox = &AboutBox;
  // The main window has disabled Show Cross Section before it asks; it is enabled again when
  // the cross-section window closes, or at once when there is nothing to show.
  QObject::connect(&MainForm, &TMainForm::CrossSectionRequested, &CSForm, &QWidget::show);
  QObject::connect(&CSForm, &TCSForm::ShowingEnded, &MainForm,
                   [this] { MainForm.SetShowCSBtnEnabled(true); });
  QObject::connect(&MainForm, &TMainForm::SaveAsciiRequested, &SaveAsciiDlg, &QDialog::exec);
  // Campaign's key works from the cross-section window too.
  MainForm.AddCampaignKeyTo(&CSForm);
}

}  // namespace orrimap
