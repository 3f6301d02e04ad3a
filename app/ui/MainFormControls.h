#pragma once
// The controls of the main window, built and laid out in one place: a 160-pixel command panel
// on the right, a 48-pixel top bar with the file name and the dimensions, the chart in the
// middle and the status line at the bottom. Every control carries its design name as its object
// name.
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QToolButton;

namespace orrimap {

class RadioGroup;
class SpinEdit;
class StatusLine;
class TMainChart;

struct MainFormControls {
  QLineEdit* FNameEdit = nullptr;
  QToolButton* FileBtn = nullptr;
  QToolButton* RecentBtn = nullptr;    // the recent files' drop-down
  QToolButton* PrevFileBtn = nullptr;  // previous file in the current file's folder
  QToolButton* NextFileBtn = nullptr;  // next file in the current file's folder
  SpinEdit* NSetsEdit = nullptr;
  SpinEdit* NHtsEdit = nullptr;
  QLineEdit* NRecEdit = nullptr;
  QPushButton* LoadBtn = nullptr;
  QCheckBox* FollowNewestCheckBox = nullptr;  // follow the newest file of the folder
  QLineEdit* RecInFIleEdit = nullptr;
  QLineEdit* minValEdt = nullptr;
  QLineEdit* maxValEdt = nullptr;
  QPushButton* ShowCSBtn = nullptr;
  QPushButton* CampaignBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* PrintSetupBtn = nullptr;
  QPushButton* SaveAsciiBtn = nullptr;
  QGroupBox* DisplayOptionsGroupBox = nullptr;
  QCheckBox* ForceMinTo0CheckBox = nullptr;
  QCheckBox* MomentsCheckBox = nullptr;      // the spectral moments on the map and in the cross-section
  QToolButton* MomentSettingsBtn = nullptr;  // how the moments are computed: the settings dialog
  RadioGroup* ScalingRadioGroup = nullptr;
  SpinEdit* ColorSetSpinEdit = nullptr;
  QPushButton* OptionApplyBtn = nullptr;
  QPushButton* AboutBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  StatusLine* StatusBar = nullptr;
  TMainChart* MainChart = nullptr;
};

// Builds the controls into `window` around the given chart (which the window then owns).
MainFormControls BuildMainFormControls(QMainWindow* window, TMainChart* chart);

namespace main_form_texts {
inline const char* const kCaption = "ORRIMAP (Pelorin experiment spectrum data viewer)";
inline const char* const kStartStatus = "Select a filename then press Load/Disp button.";
}  // namespace main_form_texts

}  // namespace orrimap
