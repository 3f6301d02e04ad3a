/*
 * Builds the export dialog, fills it from the loaded data set at each showing and runs the export
 * on SAVE. The controls hold the user's choices; GetSaveOptions copies them into saveOptions_,
 * which is what the export receives. The constructor builds the controls once and then connects
 * them, while showEvent leads to FormShow, which resets the selectors and the file name but leaves
 * the radio groups and the check box as they were.
 */
#include "export/ui/TSaveAsciiDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "export/export_file.h"
#include "export/export_messages.h"
#include "export/ui/StepOnlySpinBox.h"
#include "gui/OrrimapApplication.h"
#include "gui/RadioGroup.h"
#include "gui/SpectrumDocument.h"

namespace orrimap {

namespace {
// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
}  // namespace

TSaveAsciiDlg::TSaveAsciiDlg(SpectrumDocument& document, UserMessages& messages, QWidget* parent)
    : QDialog(parent), doc_(document), messages_(messages) {
  setObjectName(QStringLiteral("SaveAsciiDlg"));
  setWindowTitle(QStringLiteral("Save as ASCII"));
  // Must run before Connect, which uses the pointers filled in here.
  BuildControls();
  setFixedSize(321, 316);
  Connect();
}

// Each widget gets a parent when it is created, and Qt deletes children with their parent, so the
// raw pointers need no delete.
void TSaveAsciiDlg::BuildControls() {
  Bevel1 = Named(new QFrame(this), "Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  SaveFileNameEdit = Named(new QLineEdit(Bevel1), "SaveFileNameEdit");
  FileBtn = Named(new QToolButton(Bevel1), "FileBtn");
  FileBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  FileBtn->setToolTip(QStringLiteral("Press to open a file dialog."));

  SaveOptionGroupBox = Named(new QGroupBox(QStringLiteral("Save Options"), Bevel1), "SaveOptionGroupBox");
  // The order of the captions is part of the logic: SelectedRegion casts the item index to
  // TSaveRegion, so item 0 must stay "1 Record", 1 "1 Set" and 2 "All Data".
  SaveRegionRadioGroup =
      Named(new RadioGroup(QStringLiteral("Save Region"),
                           {QStringLiteral("1 Record"), QStringLiteral("1 Set"), QStringLiteral("All Data")},
                           1, SaveOptionGroupBox),
            "SaveRegionRadioGroup");
  SaveRegionRadioGroup->SetItemIndex(0);
  SaveNSetLabel = Named(new QLabel(QStringLiteral("NSET"), SaveOptionGroupBox), "SaveNSetLabel");
  SaveNSetEdit = Named(new StepOnlySpinBox(SaveOptionGroupBox), "SaveNSetEdit");
  SaveNhtsLabel = Named(new QLabel(QStringLiteral("NHTS"), SaveOptionGroupBox), "SaveNhtsLabel");
  SaveNhtsEdit = Named(new StepOnlySpinBox(SaveOptionGroupBox), "SaveNhtsEdit");
  // These limits hold only until the first showing, when FormShow sets them from the data set.
  for (StepOnlySpinBox* selector : {SaveNSetEdit, SaveNhtsEdit}) {
    selector->setRange(1, 15);
    selector->setValue(15);
  }
  SaveNSetLabel->setBuddy(SaveNSetEdit);
  SaveNhtsLabel->setBuddy(SaveNhtsEdit);
  // GetSaveOptions takes index 0 as Normalized and, in the group below, as Row; reordering the
  // captions would swap the meaning.
  ConversionRadioGroup =
      Named(new RadioGroup(QStringLiteral("Conversion"),
                           {QStringLiteral("Normalized"), QStringLiteral("Raw data")}, 1, SaveOptionGroupBox),
            "ConversionRadioGroup");
  ConversionRadioGroup->SetItemIndex(0);
  ArrangementRadioGroup =
      Named(new RadioGroup(QStringLiteral("Arrangement"), {QStringLiteral("Row"), QStringLiteral("Column")},
                           1, SaveOptionGroupBox),
            "ArrangementRadioGroup");
  ArrangementRadioGroup->SetItemIndex(0);
  ForceMinTo0CheckBox =
      Named(new QCheckBox(QStringLiteral("force min. to 0"), SaveOptionGroupBox), "ForceMinTo0CheckBox");
  ForceMinTo0CheckBox->setChecked(true);
  SaveBtn = Named(new QPushButton(QStringLiteral("SAVE"), SaveOptionGroupBox), "SaveBtn");

  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this), "CancelBtn");

  AsciiSaveFileNameDlg = Named(new QFileDialog(this), "AsciiSaveFileNameDlg");
  AsciiSaveFileNameDlg->setAcceptMode(QFileDialog::AcceptSave);
  AsciiSaveFileNameDlg->setFileMode(QFileDialog::AnyFile);
  AsciiSaveFileNameDlg->setNameFilters(
      {QStringLiteral("ASCII data files (*.asc)"), QStringLiteral("All files (*)")});
  // Applies only to names picked in the file dialog; a name typed into the edit is used as it
  // stands.
  AsciiSaveFileNameDlg->setDefaultSuffix(QStringLiteral("asc"));
  // The export asks its own question before it replaces a file.
  AsciiSaveFileNameDlg->setOption(QFileDialog::DontConfirmOverwrite, true);

  // Layout: the name and the options inside the bevel, OK and cancel below it.
  auto* selectors = new QGridLayout;
  selectors->addWidget(SaveNSetLabel, 0, 0);
  selectors->addWidget(SaveNSetEdit, 0, 1);
  selectors->addWidget(SaveNhtsLabel, 1, 0);
  selectors->addWidget(SaveNhtsEdit, 1, 1);
  // The empty third row takes the spare height and keeps both selectors at the top.
  selectors->setRowStretch(2, 1);

  auto* options = new QGridLayout(SaveOptionGroupBox);
  options->setContentsMargins(6, 2, 6, 4);
  options->setVerticalSpacing(4);
  options->addWidget(SaveRegionRadioGroup, 0, 0);
  options->addLayout(selectors, 0, 1);
  options->addWidget(ConversionRadioGroup, 1, 0);
  options->addWidget(ArrangementRadioGroup, 1, 1);
  options->addWidget(ForceMinTo0CheckBox, 2, 0);
  options->addWidget(SaveBtn, 2, 1);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(SaveFileNameEdit, 1);
  nameRow->addWidget(FileBtn);
  auto* bevel = new QVBoxLayout(Bevel1);
  bevel->setContentsMargins(5, 5, 5, 5);
  bevel->setSpacing(4);
  bevel->addLayout(nameRow);
  bevel->addWidget(SaveOptionGroupBox, 1);

  auto* closing = new QHBoxLayout;
  // Equal stretches at both ends keep the two buttons centred.
  closing->addStretch(1);
  closing->addWidget(OKBtn);
  closing->addWidget(CancelBtn);
  closing->addStretch(1);

  auto* dialog = new QVBoxLayout(this);
  dialog->setContentsMargins(6, 6, 6, 6);
  dialog->setSpacing(5);
  dialog->addWidget(Bevel1, 1);
  dialog->addLayout(closing);
}

void TSaveAsciiDlg::Connect() {
  connect(FileBtn, &QToolButton::clicked, this, AsCommand(this, &TSaveAsciiDlg::FileBtnClick));
  connect(SaveRegionRadioGroup, &RadioGroup::Clicked, this, &TSaveAsciiDlg::SaveRegionRadioGroupClick);
  connect(ConversionRadioGroup, &RadioGroup::Clicked, this, &TSaveAsciiDlg::ConversionRadioGroupClick);
  connect(ArrangementRadioGroup, &RadioGroup::Clicked, this, &TSaveAsciiDlg::ArrangementRadioGroupClick);
  connect(ForceMinTo0CheckBox, &QCheckBox::clicked, this, &TSaveAsciiDlg::ForceMinTo0CheckBoxClick);
  // The export is one command: what it throws (no data, a divisor of 0, a file that cannot
  // be created or written) reaches the general failure report, and the dialog stays open.
  connect(SaveBtn, &QPushButton::clicked, this, AsCommand(this, &TSaveAsciiDlg::SaveBtnClick));
  // OK closes the dialog without exporting; only SAVE writes a file.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSaveRegion TSaveAsciiDlg::SelectedRegion() const {
  // Keeps the cast within the three enumerators: an index of -1, for instance, becomes 0, "1
  // Record".
  const int item = std::clamp(SaveRegionRadioGroup->ItemIndex(), 0, 2);
  return static_cast<TSaveRegion>(item);
}

// Reads the selectors even when they are disabled. That does no harm, because GetRecordRange
// ignores the height for "1 Set" and both numbers for "All Data".
void TSaveAsciiDlg::GetSaveOptions() {
  // The name is turned into the bytes the file system uses, the reverse of decodeName in FormShow.
  saveOptions_.SaveFileName = QFile::encodeName(SaveFileNameEdit->text()).toStdString();
  saveOptions_.Region = SelectedRegion();
  saveOptions_.SetNo = static_cast<std::uint16_t>(SaveNSetEdit->value());
  saveOptions_.HeightNo = static_cast<std::uint16_t>(SaveNhtsEdit->value());
  saveOptions_.Normalized = ConversionRadioGroup->ItemIndex() == 0;
  saveOptions_.ByRow = ArrangementRadioGroup->ItemIndex() == 0;
  saveOptions_.ForceMinTo0 = ForceMinTo0CheckBox->isChecked();
}

// "1 Set", for example, leaves NSET enabled and disables NHTS.
void TSaveAsciiDlg::ApplyEnablingRule(TSaveRegion region) {
  SaveNSetEdit->setEnabled(SetSelectorEnabled(region));
  SaveNhtsEdit->setEnabled(HeightSelectorEnabled(region));
}

void TSaveAsciiDlg::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored. Acting on them would throw away the selection and the file name the user has
  // entered.
  if (!event->spontaneous()) {
    CentreOnScreen();
    RunCommand([this] { FormShow(); });
  }
  QDialog::showEvent(event);
}

void TSaveAsciiDlg::CentreOnScreen() {
  // Works before the window is visible because the constructor has fixed the size. On a free area
  // of 1920 x 1040 at the origin the centres are (959, 519) and (160, 157), so the dialog moves to
  // (799, 362).
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TSaveAsciiDlg::FormShow() {
  const SpectrumDataSet& ds = doc_.DataSet();
  // The last data set and the last height; before any load the selectors offer only 1.
  const int nsets = std::max<int>(1, ds.NSets);
  const int nhts = std::max<int>(1, ds.NHts);
  // The range is set before the value, because a spin box clamps a value to its current range:
  // with 1..1 left from an earlier showing, setting 5 first would give 1.
  SaveNSetEdit->setRange(1, nsets);
  SaveNSetEdit->setValue(nsets);
  SaveNhtsEdit->setRange(1, nhts);
  SaveNhtsEdit->setValue(nhts);
  // The region chosen in an earlier showing is still selected, so the enabling is worked out from
  // it and not from a fixed default.
  ApplyEnablingRule(SelectedRegion());
  SaveFileNameEdit->setText(QFile::decodeName(DefaultExportName(ds.FileName).c_str()));
  // Comes last, so that saveOptions_ matches the freshly filled controls even if nothing is
  // clicked.
  GetSaveOptions();
}

void TSaveAsciiDlg::SaveRegionRadioGroupClick() {
  // Must come first: the enabling rule below reads the region this call stores.
  GetSaveOptions();
  ApplyEnablingRule(saveOptions_.Region);
}

void TSaveAsciiDlg::FileBtnClick() {
  // Starts from the name it showed last, not from the edit's text.
  AsciiSaveFileNameDlg->selectFile(lastFileName_);
  // Cancelling leaves both the edit and the remembered name as they were.
  if (AsciiSaveFileNameDlg->exec() != QDialog::Accepted) return;
  const QStringList chosen = AsciiSaveFileNameDlg->selectedFiles();
  if (chosen.isEmpty()) return;
  lastFileName_ = chosen.first();
  SaveFileNameEdit->setText(lastFileName_);
}

void TSaveAsciiDlg::SaveBtnClick() {
  // Typing a name or stepping a selector triggers no handler here, so the controls are read again
  // just before the export.
  GetSaveOptions();
  // A declined overwrite ends silently, and an exception leaves before the message, so "File
  // Saved." appears only once the file is in place.
  if (ExportAscii(doc_.DataSet(), saveOptions_, messages_) == ExportOutcome::Written)
    messages_.ShowMessage(export_messages::kSaved);
}

}  // namespace orrimap
