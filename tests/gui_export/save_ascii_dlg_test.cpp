// The ASCII export dialog's wiring: what it offers when shown, which selectors it enables,
// what it keeps between showings, and that SAVE hands the controls to the core's export and
// reports its outcome or failure. The text layout is the core's and tested there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <filesystem>
#include <set>

#include "export/export_file.h"
#include "export/export_messages.h"
#include "export/ui/TSaveAsciiDlg.h"
#include "gui/GuiMessages.h"
#include "gui/OrrimapApplication.h"
#include "gui/RadioGroup.h"
#include "gui_support/test_document.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_targets.h"

namespace orrimap {
namespace {

using test_support::ReadText;
using test_support::WriteText;

// Drives a TSaveAsciiDlg through its named controls and checks what reaches the disk and the user.
// Showing the dialog fills the name and the selectors from the loaded document, clicks update its
// options, and SAVE passes them to the export. Outcomes come back by separate routes: notices and
// overwrite questions land in the recorded messages, which also give the answer, while failures go
// to a presenter installed for the length of a test. A test that needs its own file name sets it
// after the showing, since a showing replaces it.
int OpenDescriptors() {
  int n = 0;
  // The iterator holds a descriptor of its own on the folder while it counts, so the result
  // includes it. Compare two counts rather than reading one as a total.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class SaveAsciiDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The presenter lives outside the fixture and captures it, so TearDown has to take it away: a
    // failure reported later would otherwise append to a destroyed list.
    SetFailurePresenter([this](const QString& text) { failures << text; });
  }
  void TearDown() override { SetFailurePresenter({}); }

  template <typename W>
  W* Get(const char* name) {
    W* w = dlg.findChild<W*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, which cannot stand in a function that returns a value. The
    // message names the missing control.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QSpinBox* NSet() { return Get<QSpinBox>("SaveNSetEdit"); }
  QSpinBox* Nhts() { return Get<QSpinBox>("SaveNhtsEdit"); }
  QLineEdit* NameEdit() { return Get<QLineEdit>("SaveFileNameEdit"); }
  // Clicks the button instead of setting an index, so the dialog's own click handling runs.
  void Select(const char* group, int item) { Get<RadioGroup>(group)->Item(item)->click(); }
  int Selected(const char* group) { return Get<RadioGroup>(group)->ItemIndex(); }
  void Save() { Get<QPushButton>("SaveBtn")->click(); }
  std::string Path(const char* name) { return tmp.File(name); }
  // Showing a visible window again does nothing, so it is hidden first; the name and selectors are
  // set anew on the way back.
  void ShowAgain() {
    dlg.hide();
    dlg.show();
  }

  test_support::TempDir tmp;
  TestDocument main;
  RecordedMessages messages;
  // Built from main.doc and messages, so it stays declared after both.
  TSaveAsciiDlg dlg{main.doc, messages};
  QStringList failures;
};

TEST_F(SaveAsciiDlgTest, DesignOfTheDialog) {
  EXPECT_EQ(dlg.windowTitle(), "Save as ASCII");
  EXPECT_EQ(dlg.size(), QSize(321, 316));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
  // Everything fits: the layout needs no more than the fixed client area.
  EXPECT_LE(dlg.layout()->minimumSize().width(), 321);
  EXPECT_LE(dlg.layout()->minimumSize().height(), 316);
  EXPECT_EQ(Get<QPushButton>("CancelBtn")->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
  // As the default button it is the one Enter goes to from an edit, so Enter there closes the
  // dialog rather than saving.
  EXPECT_TRUE(Get<QPushButton>("OKBtn")->isDefault());
  EXPECT_EQ(Get<QPushButton>("SaveBtn")->text(), "SAVE");
  EXPECT_EQ(Get<QToolButton>("FileBtn")->toolTip(), "Press to open a file dialog.");
  EXPECT_EQ(Get<QGroupBox>("SaveOptionGroupBox")->title(), "Save Options");
  struct Group {
    const char* name;
    const char* caption;
    QStringList items;
  };
  for (const Group& g : {Group{"SaveRegionRadioGroup", "Save Region", {"1 Record", "1 Set", "All Data"}},
                         Group{"ConversionRadioGroup", "Conversion", {"Normalized", "Raw data"}},
                         Group{"ArrangementRadioGroup", "Arrangement", {"Row", "Column"}}}) {
    SCOPED_TRACE(g.name);
    auto* group = Get<RadioGroup>(g.name);
    EXPECT_EQ(group->title(), g.caption);
    ASSERT_EQ(group->Count(), g.items.size());
    for (int i = 0; i < group->Count(); ++i) EXPECT_EQ(group->Item(i)->text(), g.items[i]);
    EXPECT_EQ(group->ItemIndex(), 0);
  }
  EXPECT_EQ(Get<QCheckBox>("ForceMinTo0CheckBox")->text(), "force min. to 0");
  EXPECT_TRUE(Get<QCheckBox>("ForceMinTo0CheckBox")->isChecked());
  // Before the first showing the selectors stand at 15; a showing replaces these limits with those
  // of the data.
  for (QSpinBox* selector : {NSet(), Nhts()}) {
    EXPECT_EQ(selector->minimum(), 1);
    EXPECT_EQ(selector->maximum(), 15);
    EXPECT_EQ(selector->value(), 15);
  }
  auto* files = Get<QFileDialog>("AsciiSaveFileNameDlg");
  EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(files->nameFilters(), (QStringList{"ASCII data files (*.asc)", "All files (*)"}));
  EXPECT_EQ(files->defaultSuffix(), "asc");
  // The export asks about overwriting itself, at SAVE; if the file dialog asked too, the user
  // would have to answer twice.
  EXPECT_TRUE(files->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(SaveAsciiDlgTest, FirstShowingAfterALoadOffersTheDefaults) {
  main.Load(15, 15, "/data/run1.tl");
  dlg.show();
  // The loaded name with its extension replaced. Set and height start at the last ones, here 15
  // and 15.
  EXPECT_EQ(NameEdit()->text(), "/data/run1.ASC");
  EXPECT_EQ(NSet()->value(), 15);
  EXPECT_EQ(Nhts()->value(), 15);
  EXPECT_TRUE(NSet()->isEnabled());
  EXPECT_TRUE(Nhts()->isEnabled());
  // Filled by the showing itself, before any click.
  const TSaveOptions& o = dlg.SaveOptions();
  EXPECT_EQ(o.SaveFileName, "/data/run1.ASC");
  EXPECT_EQ(o.Region, TSaveRegion::srOneRecord);
  EXPECT_EQ(o.SetNo, 15);
  EXPECT_EQ(o.HeightNo, 15);
  EXPECT_TRUE(o.Normalized);
  EXPECT_TRUE(o.ByRow);
  EXPECT_TRUE(o.ForceMinTo0);
}

TEST_F(SaveAsciiDlgTest, SelectorsOfferExactlyTheLoadedSetsAndHeights) {
  main.Load(1, 4);
  dlg.show();
  EXPECT_EQ(NSet()->maximum(), 1);
  EXPECT_EQ(NSet()->value(), 1);
  EXPECT_EQ(Nhts()->maximum(), 4);
  EXPECT_EQ(Nhts()->value(), 4);
  QTest::keyClick(NSet(), Qt::Key_Up);
  EXPECT_EQ(NSet()->value(), 1);
  // At the maximum of 4 a further Up neither passes it nor wraps round to 1.
  QTest::keyClick(Nhts(), Qt::Key_Up);
  EXPECT_EQ(Nhts()->value(), 4);
}

// "1 Record" is selected from the start, so the cases begin elsewhere and come back to it, which
// also shows both selectors being enabled again. One set needs its number but no height, and all
// data need neither.
TEST_F(SaveAsciiDlgTest, RegionEnablesTheSelectorsItUses) {
  main.Load(15, 15);
  dlg.show();
  struct Case {
    const char* name;
    int item;
    TSaveRegion region;
    bool nsetEnabled, nhtsEnabled;
  };
  const Case cases[] = {
      {"All Data", 2, TSaveRegion::srAllData, false, false},
      {"1 Set", 1, TSaveRegion::srOneSet, true, false},
      {"1 Record", 0, TSaveRegion::srOneRecord, true, true},
  };
  // Set before the selector is disabled, to be found again at the end.
  Nhts()->setValue(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select("SaveRegionRadioGroup", c.item);
    EXPECT_EQ(dlg.SaveOptions().Region, c.region);
    EXPECT_EQ(NSet()->isEnabled(), c.nsetEnabled);
    EXPECT_EQ(Nhts()->isEnabled(), c.nhtsEnabled);
  }
  EXPECT_EQ(Nhts()->value(), 7);  // enabled again with the value it had
}

// No SAVE is pressed: the options follow a click at once.
TEST_F(SaveAsciiDlgTest, ClicksRefreshTheOptions) {
  main.Load(2, 2);
  dlg.show();
  Select("ConversionRadioGroup", 1);
  EXPECT_FALSE(dlg.SaveOptions().Normalized);
  Select("ArrangementRadioGroup", 1);
  EXPECT_FALSE(dlg.SaveOptions().ByRow);
  Get<QCheckBox>("ForceMinTo0CheckBox")->click();
  EXPECT_FALSE(dlg.SaveOptions().ForceMinTo0);
}

TEST_F(SaveAsciiDlgTest, GroupsAndBoxKeepTheirStateSelectorsAndNameAreSetAnew) {
  main.Load(15, 15, "/data/run1.tl");
  dlg.show();
  Select("SaveRegionRadioGroup", 2);
  Select("ConversionRadioGroup", 1);
  Select("ArrangementRadioGroup", 1);
  Get<QCheckBox>("ForceMinTo0CheckBox")->click();
  QTest::keyClick(NSet(), Qt::Key_Down);
  NameEdit()->setText(QStringLiteral("/elsewhere/chosen.asc"));
  // The new load comes while the dialog is open with a typed name. The choices must outlast it;
  // the name and the numbers must not.
  main.Load(3, 4, "/data/run2.dat");
  ShowAgain();
  EXPECT_EQ(Selected("SaveRegionRadioGroup"), 2);
  EXPECT_EQ(Selected("ConversionRadioGroup"), 1);
  EXPECT_EQ(Selected("ArrangementRadioGroup"), 1);
  EXPECT_FALSE(Get<QCheckBox>("ForceMinTo0CheckBox")->isChecked());
  EXPECT_FALSE(NSet()->isEnabled());  // "All Data" still selected
  // The new data's own limits: a selector left at 15 would point beyond 3 sets or 4 heights.
  EXPECT_EQ(NSet()->value(), 3);
  EXPECT_EQ(NSet()->maximum(), 3);
  EXPECT_EQ(Nhts()->value(), 4);
  // The .dat extension is replaced just as .tl is, and the typed name is gone.
  EXPECT_EQ(NameEdit()->text(), "/data/run2.ASC");
}

TEST_F(SaveAsciiDlgTest, SelectorNumbersCanBeSteppedButNotTyped) {
  main.Load(15, 15);
  dlg.show();
  for (QSpinBox* selector : {NSet(), Nhts()}) {
    SCOPED_TRACE(selector->objectName().toStdString());
    selector->setFocus();
    // Selects the number, so that a typed 3 would replace it, Backspace would clear it and Return
    // would commit the result, if the box took typing.
    QTest::keyClick(selector, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(selector, "3");
    QTest::keyClick(selector, Qt::Key_Backspace);
    QTest::keyClick(selector, Qt::Key_Return);
    EXPECT_EQ(selector->value(), 15);
    EXPECT_EQ(selector->text(), "15");
    // The arrow keys must still get through whatever holds back the digits.
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(selector->value(), 14);
    QTest::keyClick(selector, Qt::Key_Up);
    EXPECT_EQ(selector->value(), 15);
  }
  // Disabling and enabling again ("All Data", then "1 Record") does not open them to typing.
  Select("SaveRegionRadioGroup", 2);
  Select("SaveRegionRadioGroup", 0);
  QTest::keyClick(Nhts(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Nhts(), "2");
  EXPECT_EQ(Nhts()->value(), 15);
}

TEST_F(SaveAsciiDlgTest, SaveWritesWhatTheCoreWritesForTheControlsAsTheyStand) {
  main.Load(15, 15);
  dlg.show();
  NameEdit()->setText(QString::fromStdString(Path("dialog.asc")));
  Select("SaveRegionRadioGroup", 1);
  Select("ArrangementRadioGroup", 1);
  QTest::keyClick(NSet(), Qt::Key_Down);  // no click handler runs: SAVE must pick it up
  Save();
  EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  EXPECT_EQ(messages.messages, std::vector<std::string>{export_messages::kSaved});
  EXPECT_TRUE(messages.questions.empty());
  EXPECT_TRUE(dlg.isVisible());  // the dialog stays open

  // The same choices written out by hand: set 14 because Down took the selector from 15, and ByRow
  // false for the second arrangement item, "Column".
  TSaveOptions expected;
  expected.SaveFileName = Path("direct.asc");
  expected.Region = TSaveRegion::srOneSet;
  expected.SetNo = 14;
  expected.HeightNo = 15;
  expected.Normalized = true;
  expected.ByRow = false;
  expected.ForceMinTo0 = true;
  RecordedMessages direct;
  ASSERT_EQ(ExportAscii(main.ds(), expected, direct), ExportOutcome::Written);
  const std::string written = ReadText(Path("dialog.asc"));
  // One set by column is 256 lines, one per point, with 15 records of 15 characters and a
  // two-character line end: 256 * 227 = 58112. Checking the size keeps two equally empty files
  // from passing as a match.
  EXPECT_EQ(written.size(), 256u * (15 * 15 + 2));
  EXPECT_EQ(written, ReadText(Path("direct.asc")));
}

TEST_F(SaveAsciiDlgTest, OverwriteAnsweredNoLeavesTheFileAsItWas) {
  main.Load(2, 2);
  messages.SetAnswer(false);
  WriteText(Path("old.asc"), "keep\r\nme");
  dlg.show();
  NameEdit()->setText(QString::fromStdString(Path("old.asc")));
  Save();
  EXPECT_EQ(messages.questions, std::vector<std::string>{export_messages::kOverwrite});
  // A No is the user's own choice, so neither a notice nor a failure follows it.
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(failures.isEmpty());
  EXPECT_EQ(ReadText(Path("old.asc")), "keep\r\nme");
  messages.SetAnswer(true);
  Save();
  // One record by row: 256 values of 15 characters and one line end, 256 * 15 + 2 = 3842.
  EXPECT_EQ(ReadText(Path("old.asc")).size(), 3842u);
  // One notice for two clicks on SAVE: the declined one left none.
  EXPECT_EQ(messages.messages, std::vector<std::string>{export_messages::kSaved});
}

TEST_F(SaveAsciiDlgTest, SaveBeforeAnyLoadIsReportedAndWritesNothing) {
  dlg.show();
  // With nothing loaded there is no base name, and the extension is left standing alone.
  EXPECT_EQ(NameEdit()->text(), ".ASC");
  EXPECT_EQ(NSet()->maximum(), 1);
  EXPECT_EQ(NSet()->value(), 1);
  // A name in the temporary folder, so a file written by mistake would be found below.
  NameEdit()->setText(QString::fromStdString(Path("never.asc")));
  Save();
  EXPECT_EQ(failures, QStringList{MessageBoxText(export_messages::kNothingLoaded)});
  EXPECT_FALSE(std::filesystem::exists(Path("never.asc")));
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(SaveAsciiDlgTest, NormalizedWithADivisorOfZeroIsReportedAndTheFileKept) {
  // "force min. to 0" ticked: max. - min. is 0
  main.Load(1, 1, "/data/run1.tl", [](SpectrumDataSet& ds) { ds.MinVal = ds.MaxVal; });
  WriteText(Path("old.asc"), "old text");
  dlg.show();
  NameEdit()->setText(QString::fromStdString(Path("old.asc")));
  Save();
  EXPECT_EQ(failures, QStringList{MessageBoxText(export_messages::kZeroDivisor)});
  // The divisor has to be checked before the old file is touched: opening it for writing first
  // would have emptied it.
  EXPECT_EQ(ReadText(Path("old.asc")), "old text");
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SaveAsciiDlgTest, FilesThatCannotBeWrittenAreReportedWithTheSystemsReasonOrRefused) {
  main.Load(1, 1, Path("run1.tl"));
  // The file has to exist for the last case, where the target is the input itself.
  WriteText(Path("run1.tl"), "the spectrum file");
  std::filesystem::create_directory(Path("folder"));
  // A plain open of a FIFO for writing waits until a reader comes, so the export has to see what
  // it is beforehand, or the test would hang.
  test_support::MakeFifo(Path("fifo.asc"));
  struct Case {
    const char* name;
    std::string path;
    QString reason;
  };
  const Case cases[] = {
      {"missing folder", Path("missing/out.asc"), QString::fromLocal8Bit(std::strerror(ENOENT))},
      {"a folder's name", Path("folder"), QString::fromLocal8Bit(std::strerror(EISDIR))},
      {"the full device", "/dev/full", "it is a device, not a regular file; nothing written."},
      {"a FIFO with no reader", Path("fifo.asc"), "it is a FIFO (named pipe), not a regular file"},
      {"the loaded spectrum file", Path("run1.tl"), "it is the same file as the input"},
  };
  dlg.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that exactly one failure can be expected below.
    failures.clear();
    messages.messages.clear();
    // Counted after the dialog is shown and just before SAVE, so a difference is the export's
    // doing.
    const int descriptors = OpenDescriptors();
    NameEdit()->setText(QString::fromStdString(c.path));
    Save();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(c.reason)) << failures[0].toStdString();
    EXPECT_TRUE(messages.messages.empty());     // no "File Saved."
    EXPECT_EQ(OpenDescriptors(), descriptors);  // closed on the failing path too
  }
  // A missing folder is reported, not created.
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  EXPECT_EQ(ReadText(Path("run1.tl")), "the spectrum file");
  EXPECT_TRUE(messages.questions.empty());  // refused before the question
  // Exactly the entries made above: no failed save left a temporary file behind.
  EXPECT_EQ(test_support::FolderEntries(tmp.path()),
            (std::set<std::string>{"run1.tl", "folder", "fifo.asc"}));
}

TEST_F(SaveAsciiDlgTest, YesToReplacingThenAFullDiskShowsTheReasonAndKeepsTheOldFile) {
  test_support::FullDisk disk;
  SCOPED_TRACE(disk.How());
  main.Load(1, 1);
  // Written before Fill, while there is still room for it.
  WriteText(disk / "old.asc", "old text");
  disk.Fill();
  dlg.show();
  NameEdit()->setText(QString::fromStdString((disk / "old.asc").string()));
  Save();
  EXPECT_EQ(messages.questions.size(), 1u);  // answered Yes
  // The expected error is asked of the disk helper rather than fixed here, and How() above names
  // the kind of disk in a failing run.
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QString::fromLocal8Bit(std::strerror(disk.Error()))))
      << failures[0].toStdString();
  EXPECT_TRUE(messages.messages.empty());  // no "File Saved."
  // Together with the single entry below: the new text must not go straight over the old file, and
  // nothing half written may stay beside it.
  EXPECT_EQ(ReadText(disk / "old.asc"), "old text");
  EXPECT_EQ(disk.Entries(), std::set<std::string>{"old.asc"});
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(SaveAsciiDlgTest, FileButtonStartsFromItsLastNameAndFillsTheEdit) {
  main.Load(1, 1, "/data/run1.tl");
  dlg.show();
  auto* files = Get<QFileDialog>("AsciiSaveFileNameDlg");
  QStringList offered;
  const auto answer = [&](const QString& name) {
    // The click on the file button blocks while the file dialog runs its own event loop, so the
    // answer is queued beforehand and runs inside that loop. The name is captured by copy because
    // this lambda has returned by then.
    QTimer::singleShot(0, files, [&offered, files, name] {
      // Read before a name is chosen, so it holds what the dialog offered.
      offered << files->selectedFiles().value(0);
      if (name.isEmpty()) {
        files->reject();
      } else {
        files->selectFile(name);
        // accept is protected in QFileDialog but public in QDialog; as it is virtual, the file
        // dialog's own version still runs.
        static_cast<QDialog*>(files)->accept();
      }
    });
  };
  const QString chosen = QString::fromStdString(Path("chosen"));
  answer(chosen);
  Get<QToolButton>("FileBtn")->click();
  EXPECT_EQ(NameEdit()->text(), chosen + ".asc");  // the extension added
  // The first opening offers the dialog's own starting name, not the /data/run1.ASC standing in
  // the edit.
  EXPECT_TRUE(offered.value(0).endsWith("/tolva.asc")) << offered.value(0).toStdString();

  NameEdit()->setText(QStringLiteral("/typed/name.asc"));
  answer(QString());  // cancelled: the edit keeps its text
  Get<QToolButton>("FileBtn")->click();
  // The name chosen last, not the one typed: the file dialog keeps its own and does not take it
  // from the edit.
  EXPECT_EQ(offered.value(1), chosen + ".asc");
  EXPECT_EQ(NameEdit()->text(), "/typed/name.asc");

  ShowAgain();  // the default name comes back
  EXPECT_EQ(NameEdit()->text(), "/data/run1.ASC");
  EXPECT_TRUE(failures.isEmpty());
}

TEST_F(SaveAsciiDlgTest, OkAndCancelOnlyClose) {
  main.Load(1, 1);
  for (const char* button : {"OKBtn", "CancelBtn"}) {
    SCOPED_TRACE(button);
    dlg.show();
    // Set on each pass, after the showing has put the default name back.
    NameEdit()->setText(QString::fromStdString(Path("none.asc")));
    Get<QPushButton>(button)->click();
    EXPECT_FALSE(dlg.isVisible());
    // The two buttons differ in the result alone; neither writes the named file.
    EXPECT_EQ(dlg.result(), std::strcmp(button, "OKBtn") == 0 ? QDialog::Accepted : QDialog::Rejected);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("none.asc")));
  EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace orrimap
