#pragma once
// The ASCII export dialog: which records, normalised or raw, the minimum subtracted or not,
// one line per record or per point, and the file's name. SAVE runs the export of the core
// with the options as the controls stand; OK and the cancel button only close the dialog.
#include <QDialog>
#include <QString>

#include "export/save_options.h"

class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orrimap {

class SpectrumDocument;
class RadioGroup;
class StepOnlySpinBox;
class UserMessages;

class TSaveAsciiDlg : public QDialog {
  Q_OBJECT
 public:
  // Created once and shown modally any number of times; the radio groups, the check box and
  // the file dialog's last name keep their state between showings.
  TSaveAsciiDlg(SpectrumDocument& document, UserMessages& messages, QWidget* parent = nullptr);

  // Copies the controls into SaveOptions.
  void GetSaveOptions();
  const TSaveOptions& SaveOptions() const { return saveOptions_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void FileBtnClick();
  void SaveRegionRadioGroupClick();
  void ConversionRadioGroupClick() { GetSaveOptions(); }
  void ArrangementRadioGroupClick() { GetSaveOptions(); }
  void ForceMinTo0CheckBoxClick() { GetSaveOptions(); }
  void SaveBtnClick();

  void ApplyEnablingRule(TSaveRegion region);
  TSaveRegion SelectedRegion() const;
  void CentreOnScreen();
  void BuildControls();
  void Connect();

  SpectrumDocument& doc_;
  UserMessages& messages_;
  TSaveOptions saveOptions_;
  QString lastFileName_ = QStringLiteral("tolva.asc");

  QFrame* Bevel1 = nullptr;
  QLineEdit* SaveFileNameEdit = nullptr;
  QToolButton* FileBtn = nullptr;
  QGroupBox* SaveOptionGroupBox = nullptr;
  RadioGroup* SaveRegionRadioGroup = nullptr;
  QLabel* SaveNSetLabel = nullptr;
  StepOnlySpinBox* SaveNSetEdit = nullptr;
  QLabel* SaveNhtsLabel = nullptr;
  StepOnlySpinBox* SaveNhtsEdit = nullptr;
  RadioGroup* ConversionRadioGroup = nullptr;
  RadioGroup* ArrangementRadioGroup = nullptr;
  QCheckBox* ForceMinTo0CheckBox = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QFileDialog* AsciiSaveFileNameDlg = nullptr;
};

}  // namespace orrimap
