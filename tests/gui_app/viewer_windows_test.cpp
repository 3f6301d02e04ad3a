// The four windows as start-up makes them: Show Cross Section, a left double-click on the map
// and Save as ASCII reach the other windows through the main window; Ctrl+T opens the Campaign
// window from each window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/ui/SpinEdit.h"
#include "app/ui/ViewerWindows.h"
#include "base/user_messages.h"
#include "campaign/ui/TCampaignForm.h"
#include "gui_support/campaign_window.h"
#include "gui_support/gui_fixture.h"

namespace orrimap::gui_test {
namespace {

// The windows are the real ones, wired by ViewerWindows, so a click in the main window reaches the
// others as it does in the program. Only the main window is shown by the fixture; each test opens
// what it needs.
class ViewerWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.MainForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w_.MainForm));
  }
  // Some tests end with the cross-section window still open, so it is hidden here, before w_ and
  // its windows are destroyed.
  void TearDown() override { w_.CSForm.hide(); }

  // Takes the same way as a user: a file name, the two counts and a click on Load. The file gets
  // exactly nsets * nhts records, so 2 and 15 make 30, and point 3 of record 2 holds 23.
  void Load(int nsets, int nhts) {
    const std::string file = WriteSpectrum(
        dir_, "run1.tl",
        SpectrumFileContent::Of(nsets * nhts, [](int r, int p) { return static_cast<float>(r * 10 + p); }));
    const MainFormControls& c = w_.MainForm.Controls();
    c.FNameEdit->setText(QString::fromStdString(file));
    c.NSetsEdit->setValue(nsets);
    c.NHtsEdit->setValue(nhts);
    QTest::mouseClick(c.LoadBtn, Qt::LeftButton);
    ASSERT_TRUE(w_.MainForm.DataSet().IsLoaded());
  }
  QPushButton* ShowCSBtn() const { return w_.MainForm.Controls().ShowCSBtn; }
  // Reads a field by its object name. The name must exist in the cross-section window, as the
  // result of findChild is used without a check.
  QString CSField(const char* name) const {
    return w_.CSForm.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
  }

  TempDir dir_;
  RecordedMessages messages_;
  // Declared last because its constructor takes messages_; the windows are then also destroyed
  // before the recorder and the folder.
  ViewerWindows w_{messages_};
};

TEST_F(ViewerWindowsTest, OnlyTheMainWindowIsShownAtStart) {
  EXPECT_TRUE(w_.MainForm.isVisible());
  EXPECT_FALSE(w_.CSForm.isVisible());
  EXPECT_FALSE(w_.SaveAsciiDlg.isVisible());
  EXPECT_FALSE(w_.AboutBox.isVisible());
}

TEST_F(ViewerWindowsTest, ShowCrossSectionOpensTheWindowOnceOnTheCurrentRecord) {
  Load(2, 15);
  QTest::mouseClick(ShowCSBtn(), Qt::LeftButton);
  EXPECT_TRUE(w_.CSForm.isVisible());
  // The button is disabled for as long as the window is open, which keeps it from being opened
  // twice; closing the window enables it again.
  EXPECT_FALSE(ShowCSBtn()->isEnabled());
  EXPECT_EQ(CSField("RecNoEdit"), "1");

  w_.CSForm.close();
  EXPECT_FALSE(w_.CSForm.isVisible());
  EXPECT_TRUE(ShowCSBtn()->isEnabled());
}

TEST_F(ViewerWindowsTest, ShowCrossSectionBeforeAnyLoadOpensNothing) {
  QTest::mouseClick(ShowCSBtn(), Qt::LeftButton);
  EXPECT_FALSE(w_.CSForm.isVisible());
  EXPECT_TRUE(ShowCSBtn()->isEnabled());
}

TEST_F(ViewerWindowsTest, LeftDoubleClickOpensTheClickedRecordAndNotASecondTime) {
  Load(2, 15);
  // Calls the handler directly, without a pixel position. With 15 heights to a set, record 17 is
  // 15 + 2: height 2 of set 2, as the fields below show.
  w_.MainForm.Series1DblClick(17, 127, Qt::LeftButton);  // row 17 is record 17
  ASSERT_TRUE(w_.CSForm.isVisible());
  EXPECT_EQ(CSField("NSetsEdit"), "2");
  EXPECT_EQ(CSField("NhtsEdit"), "2");
  EXPECT_EQ(CSField("RecNoEdit"), "17");

  // While it is open, a left double-click elsewhere changes nothing.
  w_.MainForm.Series1DblClick(3, 0, Qt::LeftButton);
  EXPECT_EQ(w_.MainForm.Document().CurrentRecord(), 17);
  EXPECT_EQ(CSField("RecNoEdit"), "17");
}

TEST_F(ViewerWindowsTest, SaveAsAsciiShowsTheDialogWithTheDefaultName) {
  Load(1, 3);
  QString shownName;
  bool wasModal = false;
  // The click further down does not return while the modal dialog is open. This timer fires inside
  // the dialog's own event loop, notes what is shown and rejects it; without the reject the test
  // would hang.
  QTimer::singleShot(0, [&] {
    wasModal = QApplication::activeModalWidget() == &w_.SaveAsciiDlg;
    shownName = w_.SaveAsciiDlg.findChild<QLineEdit*>(QStringLiteral("SaveFileNameEdit"))->text();
    w_.SaveAsciiDlg.reject();
  });
  QTest::mouseClick(w_.MainForm.Controls().SaveAsciiBtn, Qt::LeftButton);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(shownName, QString::fromStdString(dir_.File("run1.ASC")));
  EXPECT_FALSE(w_.SaveAsciiDlg.isVisible());
}

TEST_F(ViewerWindowsTest, CtrlTPressesCampaignFromEveryWindow) {
  Load(1, 3);
  QTest::mouseClick(ShowCSBtn(), Qt::LeftButton);
  ASSERT_TRUE(w_.CSForm.isVisible());
  // Counts clicks of the button itself, so the shortcut has to go through it and not merely open
  // the window.
  QSignalSpy pressed(w_.MainForm.Controls().CampaignBtn, &QAbstractButton::clicked);
  // From the cross-section window first: it opens the Campaign window, the next window to try.
  const auto campaign = [this] { return w_.MainForm.findChild<TCampaignForm*>(); };
  // The window is a function, called only when its case runs: the Campaign window does not exist
  // yet when the table is built.
  struct Case {
    const char* name;
    std::function<QWidget*()> window;
  };
  const Case cases[] = {
      {"the cross-section window", [this] { return static_cast<QWidget*>(&w_.CSForm); }},
      {"the Campaign window", [&] { return static_cast<QWidget*>(campaign()); }},
      {"the main window", [this] { return static_cast<QWidget*>(&w_.MainForm); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = c.window();
    ASSERT_NE(window, nullptr);
    window->raise();
    window->activateWindow();
    // Activation is asynchronous, and a shortcut is matched against the active window, so the key
    // waits for it.
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    pressed.clear();
    std::optional<QSignalSpy> shown;
    // An existing Campaign window is watched before the key press, so that no signal is missed. In
    // the first case the press creates it, and the spy can only be attached afterwards.
    if (campaign()) shown.emplace(campaign(), &TCampaignForm::SectionShown);
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(pressed.count(), 1);
    ASSERT_NE(campaign(), nullptr);
    EXPECT_TRUE(campaign()->isVisible());
    if (!shown) shown.emplace(campaign(), &TCampaignForm::SectionShown);
    // Lets the section be completed before the next case presses the key again.
    ASSERT_TRUE(WaitForCompleteSection(*shown));
  }
}

}  // namespace
}  // namespace orrimap::gui_test
