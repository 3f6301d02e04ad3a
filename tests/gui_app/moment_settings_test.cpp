// The moment settings dialog beside the "Moments" box: it shows the settings in use, OK applies
// its values to the document (the map's marks follow at once), Cancel changes nothing, "Plain"
// turns every cleaning step off, and the settings are remembered across a restart.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

#include "app/ui/TMomentSettingsDlg.h"
#include "app/ui/ViewerSettings.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

// Every setting away from its default.
ViewerMomentSettings Changed() {
  ViewerMomentSettings s;
  s.options = {16, 5, 0.125, 4, false, 48, 2, false};
  s.pointUnit = "m s-1";
  return s;
}

class MomentSettings : public MainFormTest {
 protected:
  // Opens the dialog from its button.
  TMomentSettingsDlg* Open(TMainForm& form) {
    QTest::mouseClick(form.Controls().MomentSettingsBtn, Qt::LeftButton);
    TMomentSettingsDlg* dialog = form.MomentSettingsDlg();
    if (dialog == nullptr || !dialog->isVisible()) ADD_FAILURE() << "the dialog did not open";
    return dialog;
  }
  template <typename W>
  static W* In(TMomentSettingsDlg* dialog, const char* name) {
    W* w = dialog->findChild<W*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
  }
  // Types `s` into the dialog's controls, one by one.
  static void Enter(TMomentSettingsDlg* dialog, const ViewerMomentSettings& s) {
    In<QSpinBox>(dialog, "AveragesEdit")->setValue(s.options.averages);
    In<QSpinBox>(dialog, "MinWidthEdit")->setValue(s.options.minWidth);
    In<QDoubleSpinBox>(dialog, "PointStepEdit")->setValue(s.options.pointStep);
    In<QLineEdit>(dialog, "PointUnitEdit")->setText(QString::fromStdString(s.pointUnit));
    In<QSpinBox>(dialog, "ClutterEdit")->setValue(s.options.clutter);
    In<QCheckBox>(dialog, "InterferenceCheckBox")->setChecked(s.options.interference);
    In<QSpinBox>(dialog, "MinNoisePointsEdit")->setValue(s.options.minNoisePoints);
    In<QSpinBox>(dialog, "MaxPeaksEdit")->setValue(s.options.maxPeaks);
    In<QCheckBox>(dialog, "ContinuityCheckBox")->setChecked(s.options.continuity);
  }
  static void Press(TMomentSettingsDlg* dialog, QDialogButtonBox::StandardButton button) {
    QTest::mouseClick(In<QDialogButtonBox>(dialog, "Buttons")->button(button), Qt::LeftButton);
  }
  std::unique_ptr<QSettings> IsolatedSettings() const {
    return std::make_unique<QSettings>(QString::fromStdString(dir_.File("settings.ini")),
                                       QSettings::IniFormat);
  }
  ViewerMomentSettings InDocument(TMainForm& form) {
    return {form.Document().GetMomentOptions(), form.Document().PointUnit()};
  }
};

TEST_F(MomentSettings, OkAppliesEverySettingToTheDocumentAndCancelNone) {
  EXPECT_EQ(C().MomentSettingsBtn->parentWidget(), C().DisplayOptionsGroupBox);
  TMomentSettingsDlg* dialog = Open(*form_);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Settings(), ViewerMomentSettings{});  // the defaults, as the document has them
  Enter(dialog, Changed());
  Press(dialog, QDialogButtonBox::Cancel);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(InDocument(*form_), ViewerMomentSettings{});

  dialog = Open(*form_);
  EXPECT_EQ(dialog->Settings(), ViewerMomentSettings{});  // what Cancel left is not shown again
  Enter(dialog, Changed());
  Press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(InDocument(*form_), Changed());
  EXPECT_EQ(Open(*form_)->Settings(), Changed());
  Press(dialog, QDialogButtonBox::RestoreDefaults);
  EXPECT_EQ(dialog->Settings(), ViewerMomentSettings{});
  Press(dialog, QDialogButtonBox::Cancel);
}

TEST_F(MomentSettings, PlainTurnsEveryStepOffAndIsTickedExactlyWhileTheyAreOff) {
  TMomentSettingsDlg* dialog = Open(*form_);
  ASSERT_NE(dialog, nullptr);
  Enter(dialog, Changed());
  auto* plain = In<QCheckBox>(dialog, "PlainCheckBox");
  EXPECT_FALSE(plain->isChecked());
  plain->click();
  // Every step off; averages, width and point step as they were.
  EXPECT_EQ(dialog->Settings().options, PlainMomentOptions(Changed().options));
  EXPECT_EQ(dialog->Settings().pointUnit, Changed().pointUnit);
  In<QSpinBox>(dialog, "ClutterEdit")->setValue(3);
  EXPECT_FALSE(plain->isChecked());
  In<QSpinBox>(dialog, "ClutterEdit")->setValue(0);
  EXPECT_TRUE(plain->isChecked());
  plain->click();  // the steps back as by default
  MomentOptions back = MomentOptions{};
  back.averages = 16;
  back.minWidth = 5;
  back.pointStep = 0.125;
  EXPECT_EQ(dialog->Settings().options, back);
  Press(dialog, QDialogButtonBox::Cancel);
}

TEST_F(MomentSettings, TheMarksOnTheMapFollowAtOnce) {
  // Record 2 holds a line at x = 20.3 of width 4, shown with its mark.
  Load(LineFile(), 1, 3);
  C().MomentsCheckBox->click();
  ASSERT_TRUE(Map().MomentMarks()[1].has_value());
  TMomentSettingsDlg* dialog = Open(*form_);
  In<QSpinBox>(dialog, "MinWidthEdit")->setValue(200);  // the line's region is narrower
  Press(dialog, QDialogButtonBox::Ok);
  ASSERT_TRUE(Map().HasMomentMarks());
  EXPECT_FALSE(Map().MomentMarks()[1].has_value());
  // A point step and its unit: the mark stays in points, the read-out takes the unit.
  dialog = Open(*form_);
  In<QSpinBox>(dialog, "MinWidthEdit")->setValue(3);
  In<QDoubleSpinBox>(dialog, "PointStepEdit")->setValue(0.5);
  In<QLineEdit>(dialog, "PointUnitEdit")->setText(QStringLiteral("m s-1"));
  Press(dialog, QDialogButtonBox::Ok);
  ASSERT_TRUE(Map().MomentMarks()[1].has_value());
  EXPECT_NEAR(Map().MomentMarks()[1]->shift, 20.3, 1e-4);
  EXPECT_NEAR(Document().MomentsOf(2)->dopplerShift, 10.15, 1e-4);
}

TEST_F(MomentSettings, RememberedAcrossARestartAndUnusableKeptValuesReadAsTheDefaults) {
  {
    RecordedMessages messages;
    TMainForm first(messages);
    first.UseSettings(IsolatedSettings());
    TMomentSettingsDlg* dialog = Open(first);
    Enter(dialog, Changed());
    Press(dialog, QDialogButtonBox::Ok);
    first.close();
  }
  {
    RecordedMessages messages;
    TMainForm next(messages);
    next.UseSettings(IsolatedSettings());
    EXPECT_EQ(InDocument(next), Changed());
    EXPECT_EQ(Open(next)->Settings(), Changed());
  }
  {
    QSettings kept(QString::fromStdString(dir_.File("settings.ini")), QSettings::IniFormat);
    kept.setValue("moments/averages", 0);
    kept.setValue("moments/pointStep", "fast");
    kept.setValue("moments/clutter", 500);
    kept.setValue("moments/maxPeaks", kMostPeaks + 1);
    kept.setValue("moments/continuity", "perhaps");
  }
  RecordedMessages messages;
  TMainForm last(messages);
  last.UseSettings(IsolatedSettings());
  ViewerMomentSettings want = Changed();
  const MomentOptions defaults;
  want.options.averages = defaults.averages;
  want.options.pointStep = defaults.pointStep;
  want.options.clutter = defaults.clutter;
  want.options.maxPeaks = defaults.maxPeaks;
  want.options.continuity = defaults.continuity;
  EXPECT_EQ(InDocument(last), want);
}

}  // namespace
}  // namespace orrimap::gui_test
