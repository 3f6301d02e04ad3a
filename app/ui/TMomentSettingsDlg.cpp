/*
 * Edits one set of moment settings entirely in its controls: SetSettings writes them in, Settings
 * reads them out, and no second copy is held. The constructor builds two groups of controls and
 * wires them so that a change to a cleaning step makes ShowWhetherPlain work out the "Plain" tick
 * again. A click on "Plain" goes the other way, rewriting the cleaning steps through the same
 * SetSettings that Restore Defaults uses. OK and Cancel only close the dialog with a result; the
 * caller sets the controls before showing it and reads them after an accepted close.
 */
#include "app/ui/TMomentSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/OrrimapApplication.h"

namespace orrimap {

namespace {
// The range is set before a value arrives, so a later setValue outside it is clamped to the nearer
// end. The parent owns the control.
QSpinBox* IntEdit(QWidget* parent, const char* name, IntRange range, const char* hint) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setRange(range.least, range.most);
  edit->setToolTip(QString::fromUtf8(hint));
  return edit;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(QString::fromUtf8(hint));
  return box;
}
}  // namespace

TMomentSettingsDlg::TMomentSettingsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MomentSettingsDlg"));
  setWindowTitle(QStringLiteral("Moment Settings"));

  auto* computation = new QGroupBox(QStringLiteral("Moments"), this);
  AveragesEdit = IntEdit(computation, "AveragesEdit", kAveragesRange,
                         "The number of spectra averaged into each record (p of the noise estimate).");
  MinWidthEdit =
      IntEdit(computation, "MinWidthEdit", kMinWidthRange, "A signal region of fewer points has no moments.");
  PointStepEdit = new QDoubleSpinBox(computation);
  PointStepEdit->setObjectName(QStringLiteral("PointStepEdit"));
  // The decimals come before the range because QDoubleSpinBox rounds its limits to the decimals in
  // force, two by default; in the other order a finer least step could be rounded away.
  PointStepEdit->setDecimals(kPointStepDecimals);
  PointStepEdit->setRange(kLeastPointStep, kMostPointStep);
  PointStepEdit->setToolTip(QStringLiteral("The Doppler shift and width are in points times this."));
  PointUnitEdit = new QLineEdit(computation);
  PointUnitEdit->setObjectName(QStringLiteral("PointUnitEdit"));
  // The placeholder shows only while the field is empty and is not part of its text, so Settings
  // returns an empty unit then, not "pt".
  PointUnitEdit->setPlaceholderText(QStringLiteral("pt"));
  PointUnitEdit->setToolTip(QStringLiteral("The unit of one point step, e.g. m s-1; empty: points."));
  auto* top = new QFormLayout(computation);
  top->addRow(QStringLiteral("Averages"), AveragesEdit);
  top->addRow(QStringLiteral("Min. width (points)"), MinWidthEdit);
  top->addRow(QStringLiteral("Point step"), PointStepEdit);
  top->addRow(QStringLiteral("Point unit"), PointUnitEdit);

  auto* cleaning = new QGroupBox(QStringLiteral("Cleaning"), this);
  ClutterEdit = IntEdit(cleaning, "ClutterEdit", kClutterRange,
                        "The ground-clutter notch's most points each side of zero shift; 0: off.");
  InterferenceCheckBox = Box(cleaning, "InterferenceCheckBox", "Interference lines removed",
                             "Lines at the same point through the heights of a data set are taken out.");
  MinNoisePointsEdit = IntEdit(cleaning, "MinNoisePointsEdit", kMinNoisePointsRange,
                               "The noise holds at least this many points; 0 or 1: no minimum.");
  MaxPeaksEdit = IntEdit(cleaning, "MaxPeaksEdit", kMaxPeaksRange,
                         "Peaks found per record; 1: the region around the largest value alone.");
  ContinuityCheckBox = Box(cleaning, "ContinuityCheckBox", "Echo by continuity",
                           "The echo of each record chosen by continuity with the heights beside it.");
  PlainCheckBox = Box(cleaning, "PlainCheckBox", "Plain (every step off)",
                      "Every cleaning step off: the single-peak moments of each record alone.");
  auto* steps = new QFormLayout(cleaning);
  steps->addRow(QStringLiteral("Clutter notch (points)"), ClutterEdit);
  steps->addRow(InterferenceCheckBox);
  steps->addRow(QStringLiteral("Min. noise points"), MinNoisePointsEdit);
  steps->addRow(QStringLiteral("Max. peaks"), MaxPeaksEdit);
  steps->addRow(ContinuityCheckBox);
  steps->addRow(PlainCheckBox);

  Buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
  Buttons->setObjectName(QStringLiteral("Buttons"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(computation);
  column->addWidget(cleaning);
  column->addWidget(Buttons);

  // Neither way of closing resets the controls: after Cancel they still hold the rejected edits
  // until the next SetSettings.
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
          AsCommand(this, &TMomentSettingsDlg::RestoreDefaultsBtnClick));
  // Connected to clicked, which setChecked does not emit. With toggled, a tick that follows the
  // other controls could be taken for the user's choice and overwrite the cleaning steps.
  connect(PlainCheckBox, &QCheckBox::clicked, this,
          [this](bool checked) { RunCommand([&] { PlainCheckBoxClick(checked); }); });
  // Only the cleaning steps are watched. Averages, minimum width, point step and unit are no part
  // of what "Plain" switches, so changing them leaves the tick alone.
  for (QSpinBox* edit : {ClutterEdit, MinNoisePointsEdit, MaxPeaksEdit})
    connect(edit, &QSpinBox::valueChanged, this, &TMomentSettingsDlg::ShowWhetherPlain);
  for (QCheckBox* box : {InterferenceCheckBox, ContinuityCheckBox})
    connect(box, &QCheckBox::toggled, this, &TMomentSettingsDlg::ShowWhetherPlain);
  // Fills the controls with the defaults once all exist and are connected, so that the values and
  // the "Plain" tick agree before the caller sets anything.
  SetSettings({});
}

// Values pass through the controls' limits, so Settings may return something else than was given:
// a number out of range comes back as the nearest limit, and a point step with more decimals than
// the field shows comes back rounded.
void TMomentSettingsDlg::SetSettings(const ViewerMomentSettings& settings) {
  const MomentOptions& o = settings.options;
  AveragesEdit->setValue(o.averages);
  MinWidthEdit->setValue(o.minWidth);
  PointStepEdit->setValue(o.pointStep);
  PointUnitEdit->setText(QString::fromStdString(settings.pointUnit));
  ClutterEdit->setValue(o.clutter);
  InterferenceCheckBox->setChecked(o.interference);
  MinNoisePointsEdit->setValue(o.minNoisePoints);
  MaxPeaksEdit->setValue(o.maxPeaks);
  ContinuityCheckBox->setChecked(o.continuity);
  // Each step changed above has already updated the tick from a half-filled dialog. This last call
  // judges the complete set, and also covers the case where no control changed and so no signal
  // came.
  ShowWhetherPlain();
}

ViewerMomentSettings TMomentSettingsDlg::Settings() const {
  ViewerMomentSettings s;
  MomentOptions& o = s.options;
  o.averages = AveragesEdit->value();
  o.minWidth = MinWidthEdit->value();
  o.pointStep = PointStepEdit->value();
  o.clutter = ClutterEdit->value();
  o.interference = InterferenceCheckBox->isChecked();
  o.minNoisePoints = MinNoisePointsEdit->value();
  o.maxPeaks = MaxPeaksEdit->value();
  o.continuity = ContinuityCheckBox->isChecked();
  // Blanks around the unit are dropped, so a field of spaces alone counts as empty: " m s-1 "
  // gives "m s-1", with the inner blank kept.
  s.pointUnit = PointUnitEdit->text().trimmed().toStdString();
  return s;
}

void TMomentSettingsDlg::PlainCheckBoxClick(bool checked) {
  // Ticked: every step off. Unticked: the steps as they are by default; the rest stays.
  ViewerMomentSettings s = Settings();
  // Unticking does not bring back the steps from before the tick. With a clutter notch of 3,
  // ticking puts in the plain value, and unticking then puts in the default one, not the 3.
  const MomentOptions steps = checked ? PlainMomentOptions() : MomentOptions{};
  s.options.clutter = steps.clutter;
  s.options.interference = steps.interference;
  s.options.minNoisePoints = steps.minNoisePoints;
  s.options.maxPeaks = steps.maxPeaks;
  s.options.continuity = steps.continuity;
  // The tick is worked out anew in here from the resulting steps, so it ends as IsPlain finds
  // them, whatever the click made it.
  SetSettings(s);
}

// Unlike unticking "Plain", this also resets the averages, the minimum width, the point step and
// its unit. Nothing is applied until OK.
void TMomentSettingsDlg::RestoreDefaultsBtnClick() { SetSettings({}); }

void TMomentSettingsDlg::ShowWhetherPlain() {
  // Keeps the box silent while code rather than the user sets it, so that anything listening to
  // its toggled signal is not told of a mere update.
  const QSignalBlocker quiet(PlainCheckBox);
  PlainCheckBox->setChecked(IsPlain(Settings().options));
}

}  // namespace orrimap
