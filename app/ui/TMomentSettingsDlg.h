#pragma once
// The settings of the moments: the spectra averaged into a record, the narrowest signal region,
// the point step and its unit, and the cleaning steps (the clutter notch's half-width, the
// interference lines, the fewest noise points, the most peaks, the echo by continuity), with
// "Plain", which turns every step off, and Restore Defaults. It collects the settings; the main
// window applies them when OK is pressed.
#include <QDialog>

#include "app/ui/MomentSettings.h"

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace orrimap {

class TMomentSettingsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TMomentSettingsDlg(QWidget* parent = nullptr);

  // The controls show `settings` (each value brought within its control's range).
  void SetSettings(const ViewerMomentSettings& settings);
  // The settings as the controls stand.
  ViewerMomentSettings Settings() const;

 private:
  void PlainCheckBoxClick(bool checked);
  void RestoreDefaultsBtnClick();
  // "Plain" is ticked exactly while every step is off.
  void ShowWhetherPlain();

  QSpinBox* AveragesEdit = nullptr;
  QSpinBox* MinWidthEdit = nullptr;
  QDoubleSpinBox* PointStepEdit = nullptr;
  QLineEdit* PointUnitEdit = nullptr;
  QSpinBox* ClutterEdit = nullptr;
  QCheckBox* InterferenceCheckBox = nullptr;
  QSpinBox* MinNoisePointsEdit = nullptr;
  QSpinBox* MaxPeaksEdit = nullptr;
  QCheckBox* ContinuityCheckBox = nullptr;
  QCheckBox* PlainCheckBox = nullptr;
  QDialogButtonBox* Buttons = nullptr;
};

}  // namespace orrimap
