#pragma once
// What the cross-section window and the export dialog reach of the main window (through
// MainForm): the spectrum data set, the main window's "force min. to 0" box and the
// Show Cross Section button. They own no data of their own.
namespace orrimap {

class SpectrumDataSet;

class MainFormAccess {
public:
  virtual ~MainFormAccess() = default;
  virtual SpectrumDataSet& DataSet() = 0;
  // The main window's "force min. to 0" check box, as it stands now.
  virtual bool ForceMinTo0Checked() const = 0;
  // Show Cross Section: disabled while the cross-section window is visible.
  virtual void SetShowCSBtnEnabled(bool enabled) = 0;
};

}  // namespace orrimap
