// The main window as it starts: its caption and size, every control with its text, hint,
// start value, limits and read-only state, the layout's fixed sizes and fonts, and the spin
// edits' handling of typed text.
#include <QFontInfo>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "app/ui/SpinEdit.h"
#include "gui/GuiMessages.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using Controls = MainFormTest;

TEST_F(Controls, WindowCaptionSizeAndStartState) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("ORRIMAP (Pelorin experiment spectrum data viewer)"));
  EXPECT_EQ(form_->size(), QSize(611, 585));
  EXPECT_EQ(Find<QWidget>("CommandPanel")->width(), 160);
  EXPECT_EQ(Find<QWidget>("TopPanel")->height(), 48);
  EXPECT_TRUE(Data().FileName.empty());
  // FormShow built the palette of the "Color Set" value.
  EXPECT_EQ(form_->GetPalette(), PaletteOf(8));
}

TEST_F(Controls, CaptionsGetNoApplicationNameAppendedWhileMessageBoxesCarryIt) {
  // With a display name set, the toolkit appends " — <name>" to every window's caption.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  QString boxTitle;
  // ShowMessage blocks until its box is closed. The look at the title is queued first, runs while
  // the box is the active modal widget, and closes it so that the call below can return.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    boxTitle = box->windowTitle();
    box->close();
  });
  GuiMessages(form_.get()).ShowMessage("text");
  EXPECT_EQ(boxTitle, QStringLiteral("Tolva Viewer"));
}

TEST_F(Controls, StatusLineStartsWithItsPromptUntilTheChartIsPainted) {
  RecordedMessages messages;
  // A second window is built and never shown, so no paint can have touched its status line. It
  // gets its own message recorder, apart from the fixture's.
  TMainForm hidden(messages);
  EXPECT_EQ(hidden.Controls().StatusBar->Text(),
            QStringLiteral("Select a filename then press Load/Disp button."));
  EXPECT_EQ(hidden.Controls().StatusBar->TextColor(), kBlack);
}

TEST_F(Controls, StartHintStaysThroughPaintsAndResizesUntilTheFirstLoad) {
  const QString hint = QStringLiteral("Select a filename then press Load/Disp button.");
  form_->MainChart()->replot(QCustomPlot::rpImmediateRefresh);
  form_->resize(700, 620);
  // The resize and the repaints it causes are partly queued; they must be delivered before the
  // hint is looked at, or the check would come too early.
  QApplication::processEvents();
  EXPECT_EQ(C().StatusBar->Text(), hint);
  // An unchanged text could also mean that the hint was replaced and put back; the empty list
  // shows that no status was reported in between.
  EXPECT_TRUE(statuses_.empty());
  Load(GridFile(4), 2, 2);
  EXPECT_EQ(C().StatusBar->Text(), QStringLiteral("Ready."));
}

TEST_F(Controls, EveryControlWithItsTextHintAndState) {
  struct Case {
    const char* name;
    const char* text;  // caption or start text; nullptr: not checked
    const char* hint;
    bool readOnlyDisabled;
  };
  // Texts and hints are compared character for character, so a change of wording in the window
  // needs the same change here. An empty hint is checked too: that control must have no tool tip.
  // The last column counts for line edits alone; for buttons and labels it is not looked at.
  const Case cases[] = {
      {"FNameEdit", nullptr, "Specify a data file name to be shown. (Enter: Load/Disp)", false},
      {"FileBtn", nullptr, "Press to open a file dialog. (Ctrl+O)", false},
      {"NRecEdit", "255", "# of heights(recs)=NSET*NHTS", false},
      {"LoadBtn", "Load/Disp", "Press to load & show the data file. (Enter)", false},
      {"RecInFIleEdit", "", "total # of records in data file", true},
      {"minValEdt", "minValEdt", "", true},
      {"maxValEdt", "maxValEdt", "", true},
      {"ShowCSBtn", "Show Cross Section", "Show Cross Section Window", false},
      {"CopyBtn", "Copy to ClipBoard", "Copy map as EMF (Ctrl+C)", false},
      {"PrintBtn", "Print", "Printout current map (Ctrl+P)", false},
      {"PrintSetupBtn", "Printer Setup", "Printer setup dialog", false},
      {"SaveAsciiBtn", "Save as ASCII", "Ascii save dialog (Ctrl+S)", false},
      {"ForceMinTo0CheckBox", "force min. to 0", "treat minimum data as zero", false},
      {"OptionApplyBtn", "Apply", "Apply options and redraw.", false},
      {"AboutBtn", "About..", "F1", false},
      {"CloseBtn", "Close", "Exit the program", false},
      {"NSetsLbl", "NSET", "Numbe of data sets in the file.", false},
      {"NHtsLbl", "NHTS", "Number of heights(records) in a data set", false},
      {"NRecLbl", "Records", "", false},
      {"RecInFileLbl", "rec# in file=", "", false},
      {"minValLbl", "min=", "", false},
      {"maxValLbl", "max=", "", false},
      {"ColorSetLbl", "Color Set", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* w = Find<QWidget>(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint));
    QString text;
    // The text is read through a different class for each kind of control. A check box is a button
    // here. A control of none of the three kinds would leave the text empty and fail any case that
    // expects one.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      text = edit->text();
      EXPECT_EQ(edit->isReadOnly(), c.readOnlyDisabled);
      EXPECT_EQ(!edit->isEnabled(), c.readOnlyDisabled);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
    }
    if (c.text) {
      EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
  }
  EXPECT_TRUE(C().ForceMinTo0CheckBox->isChecked());
  EXPECT_EQ(Find<QGroupBox>("DisplayOptionsGroupBox")->title(), QStringLiteral("Display Options"));
  EXPECT_TRUE(Find<QGroupBox>("DisplayOptionsGroupBox")->isAncestorOf(C().ColorSetSpinEdit));
  EXPECT_EQ(C().ScalingRadioGroup->title(), QStringLiteral("Map Scaling"));
  EXPECT_EQ(C().ScalingRadioGroup->ItemIndex(), 0);
  EXPECT_EQ(C().ScalingRadioGroup->Item(0)->text(), QStringLiteral("Linear"));
  EXPECT_EQ(C().ScalingRadioGroup->Item(1)->text(), QStringLiteral("Log10"));
}

// These limits hold for each edit by itself, not for the product. 30 sets of 31 heights fit both
// edits but make 930 records, which the document refuses, so the check at allocation is still
// needed. "Color Set" starts at its maximum.
TEST_F(Controls, SpinEditsStartAtTheirValuesWithinTheirLimits) {
  struct Case {
    const char* name;
    int value, minimum, maximum;
    const char* hint;
  };
  const Case cases[] = {{"NSetsEdit", 15, 1, 50, "Enter: Load/Disp"},
                        {"NHtsEdit", 15, 1, 50, "Enter: Load/Disp"},
                        {"ColorSetSpinEdit", 8, 1, 8, "Select Color Set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spin = Find<QSpinBox>(c.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), c.value);
    EXPECT_EQ(spin->minimum(), c.minimum);
    EXPECT_EQ(spin->maximum(), c.maximum);
    EXPECT_EQ(spin->toolTip(), QString::fromUtf8(c.hint));
  }
}

TEST_F(Controls, TypedTextIsBroughtIntoTheLimitsWhenTheEditLosesTheFocus) {
  struct Case {
    const char* name;
    const char* spin;
    const char* typed;
    int value;
  };
  // A number outside the limits goes to the nearer one: 60 becomes 50 and -5 becomes 1. Text that
  // cannot be read as an integer becomes 1, and that includes 99999999999, which is too large for
  // an int and so does not become 50.
  const Case cases[] = {
      {"a number within the limits", "NSetsEdit", "7", 7},
      {"above the maximum", "NSetsEdit", "60", 50},
      {"below the minimum", "NHtsEdit", "0", 1},
      {"a negative number", "NHtsEdit", "-5", 1},
      {"not a number", "NSetsEdit", "abc", 1},
      {"nothing", "NHtsEdit", "", 1},
      {"a number too large for any integer", "NSetsEdit", "99999999999", 1},
      {"colour set above 8", "ColorSetSpinEdit", "9", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spin = Find<SpinEdit>(c.spin);
    // The edit starts from a value that no case expects, 20 or, where the maximum is 8, 5. An edit
    // that ignored the typing would keep it and fail.
    spin->setValue(spin->maximum() > 20 ? 20 : 5);
    // Without the focus here, moving it to the button later would cause no loss of focus, and that
    // is the event under test.
    spin->setFocus();
    spin->selectAll();
    // The old number is deleted before the typing, so the case that types nothing really leaves an
    // empty edit.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, QString::fromLatin1(c.typed));
    C().LoadBtn->setFocus();  // the edit loses the focus
    EXPECT_EQ(spin->value(), c.value);
    // The shown text is checked besides the value, as a corrected value could still stand behind
    // the text that was typed.
    EXPECT_EQ(spin->text(), QString::number(c.value));
  }
}

TEST_F(Controls, ACommandReadsTheTypedNumberEvenWithoutAChangeOfFocus) {
  auto* spin = C().ColorSetSpinEdit;
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_Delete);
  QTest::keyClicks(spin, QStringLiteral("12"));
  // Value() is the edit's own reading, which commands use in place of the spin box's value(). It
  // has to take in the pending text and its limits at once, so the typed 12 gives 8 while the
  // focus has not moved.
  EXPECT_EQ(spin->Value(), 8);
}

// Installed fonts differ between machines, so no family name is expected. For the title the
// requested style is checked; for the status line QFontInfo tells whether the font really found
// has a fixed pitch, which the request alone would not show. Sizes are in pixels, so they do not
// depend on the screen's resolution.
TEST_F(Controls, FontsAreTheNearestSerifForTheTitleAndFixedPitchForTheStatusLine) {
  auto* title = qobject_cast<QCPTextElement*>(form_->MainChart()->plotLayout()->element(0, 0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Intensity Map of Spectrums"));
  EXPECT_EQ(title->font().pixelSize(), 17);
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(title->font().styleHint(), QFont::Serif);
  const QLabel* panel = C().StatusBar->findChild<QLabel*>(QStringLiteral("StatusPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(QFontInfo(panel->font()).fixedPitch());
  EXPECT_EQ(panel->font().pixelSize(), 15);
}

TEST_F(Controls, ChartSettings) {
  TMainChart* chart = form_->MainChart();
  EXPECT_EQ(chart->objectName(), QStringLiteral("MainChart"));
  EXPECT_EQ(chart->xAxis->label(), QStringLiteral("Frequency"));
  EXPECT_EQ(chart->yAxis->label(), QString());
  EXPECT_EQ(chart->xAxis->basePen().style(), Qt::NoPen);
  EXPECT_EQ(chart->yAxis->basePen().style(), Qt::NoPen);
  EXPECT_FALSE(chart->legend->visible());
  EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
  // Margins of 1 % left, top and bottom and 8 % right, outside the axis labels.
  const QMargins m = chart->plotLayout()->margins();
  // The divisions drop the remainder, so the order matters: a width of 450 gives 450 * 8 / 100 =
  // 36 on the right, while 450 / 100 * 8 would give 32. The expected margins come from the chart's
  // present size, so they hold for other window sizes too.
  EXPECT_EQ(m, QMargins(chart->width() / 100, chart->height() / 100, chart->width() * 8 / 100,
                        chart->height() / 100));
}

}  // namespace
}  // namespace orrimap::gui_test
