#pragma once
// The main window's keys. Enter in the file name, NSET or NHTS field presses Load/Disp; Ctrl+O
// opens the file dialog, Ctrl+C (outside a text field, where it copies the text) copies the
// chart, Ctrl+P prints, Ctrl+S opens Save as ASCII, F1 the About box and Ctrl+T the Campaign
// window, the last from the other windows of the viewer too (InstallCampaignKey). Each key presses
// its button, so it runs exactly what a click runs, and each control's tooltip names its key.
class QAbstractButton;
class QWidget;

namespace orrimap {

struct MainFormControls;

void InstallMainFormKeys(QWidget* window, const MainFormControls& c);
// Ctrl+T in `window` (while it is the active window) presses `campaignBtn`.
void InstallCampaignKey(QWidget* window, QAbstractButton* campaignBtn);

}  // namespace orrimap
