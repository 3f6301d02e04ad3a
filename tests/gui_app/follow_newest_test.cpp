// Follow newest: while checked, the newest file of the current file's folder is loaded once its
// size has stopped changing, with the current NSET, NHTS and display options, and the status
// line says so; unchecked, nothing more is watched or loaded.
#include <qcustomplot.h>

#include <QElapsedTimer>
#include <algorithm>

#include "app/ui/FollowNewest.h"
#include "crosssection/ui/TCSForm.h"
#include "data/load_messages.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

// Far longer than the pauses between a writer's steps below, even on a busy machine.
constexpr std::chrono::milliseconds kSettle{500};
constexpr int kStepPauseMs = 60;

// a.tl of 20 records loaded 5 x 4 in Log10, colour set 3; follow newest with a short settling time.
class FollowNewestTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    WriteSpectrum(dir_, "a.tl", SpectrumFileContent::Of(20, [](int, int) { return 1.0f; }));
    C().ScalingRadioGroup->SetItemIndex(1);
    C().ColorSetSpinEdit->setValue(3);
    Load(dir_.File("a.tl"), 5, 4);
    ASSERT_EQ(Data().FileName, dir_.File("a.tl"));
    form_->Follower().SetSettleInterval(kSettle);
  }

  // The bytes of a file of 20 records, every value `value`.
  static std::vector<std::uint8_t> Bytes(float value) {
    return SpectrumFileContent::Of(20, [value](int, int) { return value; }).Bytes();
  }
  // The first `count` bytes written as the whole of `name`: the file as a writer has it so far.
  void WritePart(const char* name, const std::vector<std::uint8_t>& bytes, std::size_t count) {
    test_support::WriteBytes(dir_.File(name),
                             std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + count));
  }
  // Runs the event loop until `file` is loaded or five seconds have passed.
  bool WaitForLoadOf(const std::string& file) {
    QElapsedTimer waited;
    waited.start();
    while (Data().FileName != file && waited.elapsed() < 5000) QTest::qWait(10);
    return Data().FileName == file;
  }
  // Runs the event loop until the status line shows `text` or five seconds have passed.
  bool WaitForStatus(const QString& text) {
    QElapsedTimer waited;
    waited.start();
    while (C().StatusBar->Text() != text && waited.elapsed() < 5000) QTest::qWait(10);
    return C().StatusBar->Text() == text;
  }
};

// A recorder pausing longer than the settling time in the middle of a record: 10 whole records
// of the 20 to load, and part of the 11th.
constexpr std::size_t kPausedAt = 10 * 1024 + 500;
constexpr std::chrono::milliseconds kShortSettle{200};

TEST_F(FollowNewestTest, AFileStillBeingWrittenIsWaitedForWithoutAMessageBoxAndLoadsOnceComplete) {
  form_->Follower().SetSettleInterval(kShortSettle);
  C().FollowNewestCheckBox->setChecked(true);
  const std::vector<std::uint8_t> bytes = Bytes(2.0f);
  WritePart("b.tl", bytes, kPausedAt);
  ASSERT_TRUE(WaitForStatus(QStringLiteral("Waiting for b.tl: 10 of 20 records.")));
  EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();
  EXPECT_EQ(Data().FileName, dir_.File("a.tl"));
  EXPECT_EQ(C().FNameEdit->text().toStdString(), dir_.File("a.tl")) << "the field still names the map's file";

  WritePart("b.tl", bytes, bytes.size());
  ASSERT_TRUE(WaitForLoadOf(dir_.File("b.tl")));
  EXPECT_TRUE(WaitForStatus(QStringLiteral("Ready. Followed to the newest file, b.tl.")));
  EXPECT_EQ(Data().Value(20, 256), 2.0f);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_TRUE(failures_.empty());
}

TEST_F(FollowNewestTest, ANewerFilePassesOverOneThatStaysIncomplete) {
  form_->Follower().SetSettleInterval(kShortSettle);
  C().FollowNewestCheckBox->setChecked(true);
  WritePart("b.tl", Bytes(2.0f), kPausedAt);
  ASSERT_TRUE(WaitForStatus(QStringLiteral("Waiting for b.tl: 10 of 20 records.")));
  WritePart("c.tl", Bytes(4.0f), 20 * 1024);
  ASSERT_TRUE(WaitForLoadOf(dir_.File("c.tl")));
  EXPECT_EQ(Data().Value(1, 1), 4.0f);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(FollowNewestTest, LoadDispOnAFileStillBeingWrittenKeepsItsMessageBox) {
  form_->Follower().SetSettleInterval(kShortSettle);
  C().FollowNewestCheckBox->setChecked(true);
  WritePart("b.tl", Bytes(2.0f), kPausedAt);
  ASSERT_TRUE(WaitForStatus(QStringLiteral("Waiting for b.tl: 10 of 20 records.")));
  C().FNameEdit->setText(QString::fromStdString(dir_.File("b.tl")));
  QTest::mouseClick(C().LoadBtn, Qt::LeftButton);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{load_messages::kUnexpectedSize}));
}

TEST_F(FollowNewestTest, AFileGrowingInStepsLoadsOnlyOnceItHasSettled) {
  C().FollowNewestCheckBox->setChecked(true);
  EXPECT_TRUE(form_->Follower().IsWatching());
  QTest::qWait(static_cast<int>(kSettle.count()) + 100);
  EXPECT_EQ(Data().FileName, dir_.File("a.tl")) << "the file on screen is the newest: nothing to load";

  const std::vector<std::uint8_t> bytes = Bytes(2.0f);
  statuses_.clear();
  for (std::size_t part : {bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4}) {
    WritePart("b.tl", bytes, part);
    QTest::qWait(kStepPauseMs);
    EXPECT_EQ(Data().FileName, dir_.File("a.tl")) << "loaded while still growing, at " << part << " bytes";
  }
  WritePart("b.tl", bytes, bytes.size());
  QElapsedTimer sinceLastByte;
  sinceLastByte.start();
  ASSERT_TRUE(WaitForLoadOf(dir_.File("b.tl")));
  EXPECT_GE(sinceLastByte.elapsed(), kSettle.count());
  EXPECT_EQ(Data().Value(20, 256), 2.0f) << "loaded before its last byte";
  EXPECT_EQ(Data().NSets, 5);
  EXPECT_EQ(Data().NHts, 4);
  EXPECT_TRUE(Document().Options().logScale);
  EXPECT_EQ(C().ColorSetSpinEdit->Value(), 3);
  EXPECT_EQ(C().FNameEdit->text().toStdString(), dir_.File("b.tl"));
  EXPECT_EQ(statuses_.back(), (Status{"Ready. Followed to the newest file, b.tl.", kBlack}));
  EXPECT_TRUE(failures_.empty());
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(FollowNewestTest, TheNewestFileGrowingAgainLoadsAgainOnceSettled) {
  C().FollowNewestCheckBox->setChecked(true);
  const std::vector<std::uint8_t> bytes = Bytes(3.0f);
  WritePart("b.tl", bytes, bytes.size());
  ASSERT_TRUE(WaitForLoadOf(dir_.File("b.tl")));
  // The observation adds records to the file on screen.
  std::vector<std::uint8_t> longer = bytes;
  longer.insert(longer.end(), 1024, 0);
  statuses_.clear();
  test_support::WriteBytes(dir_.File("b.tl"), longer);
  QElapsedTimer waited;
  waited.start();
  while ((statuses_.empty() || !statuses_.back().text.startsWith(QStringLiteral("Ready."))) &&
         waited.elapsed() < 5000)
    QTest::qWait(10);
  ASSERT_FALSE(statuses_.empty());
  EXPECT_EQ(statuses_.back(), (Status{"Ready. b.tl grew and was loaded again.", kBlack}));
  EXPECT_EQ(C().RecInFIleEdit->text(), QStringLiteral("21"));
}

TEST_F(FollowNewestTest, UncheckingStopsWatchingAtOnce) {
  C().FollowNewestCheckBox->setChecked(true);
  WritePart("b.tl", Bytes(2.0f), 5 * 1024);  // still being written when the box is unchecked
  QTest::qWait(10);
  C().FollowNewestCheckBox->setChecked(false);
  EXPECT_FALSE(form_->Follower().IsWatching());
  WritePart("b.tl", Bytes(2.0f), 20 * 1024);
  WritePart("c.tl", Bytes(4.0f), 20 * 1024);
  QTest::qWait(static_cast<int>(kSettle.count()) * 3 / 2);
  EXPECT_EQ(Data().FileName, dir_.File("a.tl"));
}

TEST_F(FollowNewestTest, OnlyFilesUnderTheCurrentFilesFilterAreFollowed) {
  C().FollowNewestCheckBox->setChecked(true);
  WritePart("notes.dat", Bytes(5.0f), 20 * 1024);
  QTest::qWait(static_cast<int>(kSettle.count()) * 3 / 2);
  EXPECT_EQ(Data().FileName, dir_.File("a.tl"));
}

// A file of 20 records, record r of which peaks at point r + shift: the cross-section's line
// tells which record of which file it shows.
std::vector<std::uint8_t> PeakedBytes(int shift) {
  return SpectrumFileContent::Of(20, [shift](int r, int p) { return p == r + shift ? 100.0f : 1.0f + p % 3; })
      .Bytes();
}

// The cross-section window beside the main window, open on record 7 of a file of peaked records.
class FollowedCrossSectionTest : public FollowNewestTest {
 protected:
  void SetUp() override {
    FollowNewestTest::SetUp();
    test_support::WriteBytes(dir_.File("a.tl"), PeakedBytes(0));
    Load(dir_.File("a.tl"), 5, 4);
    form_->Follower().SetSettleInterval(kShortSettle);
    Document().SetCurrentRecord(7);
    cs_ = std::make_unique<TCSForm>(Document(), form_.get());
    cs_->show();
    ASSERT_EQ(PeakKey(), PointFrequency(7));
  }
  void TearDown() override {
    cs_.reset();
    FollowNewestTest::TearDown();
  }
  QString RecNo() const { return cs_->findChild<QLineEdit*>(QStringLiteral("RecNoEdit"))->text(); }
  // The point frequency where the plotted line peaks; NaN without a line.
  double PeakKey() const {
    const QCPGraph* line = cs_->findChild<QCustomPlot*>(QStringLiteral("CSChart"))->graph(0);
    if (line->data()->isEmpty()) return std::nan("");
    const auto top =
        std::max_element(line->data()->constBegin(), line->data()->constEnd(),
                         [](const QCPGraphData& a, const QCPGraphData& b) { return a.value < b.value; });
    return top->key;
  }

  std::unique_ptr<TCSForm> cs_;
};

TEST_F(FollowedCrossSectionTest, ShowsTheSameRecordOfEachFollowedFile) {
  for (const bool moments : {false, true}) {
    SCOPED_TRACE(moments ? "Moments ticked" : "Moments not ticked");
    C().MomentsCheckBox->setChecked(moments);
    C().FollowNewestCheckBox->setChecked(true);
    const std::string next = dir_.File(moments ? "c.tl" : "b.tl");
    test_support::WriteBytes(next, PeakedBytes(moments ? 20 : 10));
    ASSERT_TRUE(WaitForLoadOf(next));
    EXPECT_EQ(Document().CurrentRecord(), 7);
    EXPECT_EQ(RecNo(), QStringLiteral("7"));
    EXPECT_EQ(PeakKey(), PointFrequency(7 + (moments ? 20 : 10))) << "the plot of the file before";
    C().FollowNewestCheckBox->setChecked(false);
  }
  EXPECT_TRUE(failures_.empty());
}

TEST_F(FollowedCrossSectionTest, AUsersLoadKeepsTheOpenCrossSectionsPlot) {
  const std::string other = dir_.File("other.tl");
  test_support::WriteBytes(other, PeakedBytes(30));
  Load(other, 5, 4);
  ASSERT_EQ(Data().FileName, other);
  EXPECT_EQ(Document().CurrentRecord(), 1);  // a user's load starts from the first record
  EXPECT_EQ(RecNo(), QStringLiteral("7"));
  EXPECT_EQ(PeakKey(), PointFrequency(7)) << "the open window was drawn anew";
}

}  // namespace
}  // namespace orrimap::gui_test
