// The Campaign window from the main window: Ctrl+T (or its button) shows the sections of the
// current file's folder with the current NSets and NHts; a click on a column loads that file with
// the main window's NSET and NHTS as they stand; a file Follow newest loads from the campaign's
// folder adds its column, or replaces its own, and the counter counts the columns.
#include "gui_support/campaign_window.h"

#include <QSignalSpy>
#include <chrono>
#include <filesystem>

#include "app/ui/FollowNewest.h"
#include "app/ui/MomentSettings.h"
#include "campaign/ui/TCampaignForm.h"
#include "main_form_fixture.h"
#include "moments/moment_quantities.h"

namespace orrimap::gui_test {
namespace {

constexpr std::chrono::seconds kFirst{1700000000};

void SetModified(const std::string& file, std::chrono::seconds since) {
  std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{since}));
}

// run0..run2.tl of 6 records, ten minutes apart by their modification times, the last file
// first; Campaign pressed on run0 with 2 x 3 and the section of all three shown.
class CampaignWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      files_.push_back(File("run" + std::to_string(i) + ".tl", 1.0f));
      SetModified(files_.back(), kFirst + std::chrono::minutes{10 * (2 - i)});
    }
    test_support::WriteText(dir_ / "notes.txt", "not under the filter");
    C().FNameEdit->setText(QString::fromStdString(files_[0]));
    C().NSetsEdit->setValue(2);
    C().NHtsEdit->setValue(3);
  }

  // A file of `records` records: flat at `level` with a line at point 140 in every record, so
  // that its SNR tells the level apart.
  std::string File(const std::string& name, float level, int records = 6) {
    return WriteSpectrum(dir_, name, SpectrumFileContent::Of(records, [level](int, int p) {
                           return p >= 139 && p <= 141 ? 100.0f : level;
                         }));
  }

  // Ctrl+T on the main window, or its button (the Campaign window, once shown, is the active one).
  TCampaignForm* OpenCampaign(bool byKeys = true) {
    if (byKeys)
      QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
    else
      C().CampaignBtn->click();
    auto* campaign = form_->findChild<TCampaignForm*>();
    if (campaign == nullptr) return nullptr;
    QSignalSpy shown(campaign, &TCampaignForm::SectionShown);
    if (!WaitForCompleteSection(shown)) return nullptr;
    campaign->Chart()->replot();
    return campaign;
  }

  // Runs the event loop until the campaign shows a section that `holds`, or five seconds have passed.
  template <typename Holds>
  static bool WaitForSection(TCampaignForm* campaign, Holds holds) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
      const std::shared_ptr<const CampaignSection>& s = campaign->Chart()->Section();
      if (s && holds(*s)) return true;
      QTest::qWait(10);
    }
    return false;
  }

  // The SNR of `file`'s first record in the section, or NaN when the section has no column of it.
  static float SnrOf(const CampaignSection& s, const std::string& file) {
    for (const SharedColumn& c : s.columns)
      if (c->file == file) return c->Value(0, 0);
    return std::nanf("");
  }

  std::vector<std::string> files_;
};

TEST_F(CampaignWindowTest, CtrlTShowsTheFoldersSectionsAndAClickLoadsTheFileWithTheCurrentNSetAndNHts) {
  TCampaignForm* campaign = OpenCampaign();
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(campaign->isVisible());
  EXPECT_EQ(campaign->Status()->text(), QStringLiteral("3 files"));
  ASSERT_EQ(campaign->Chart()->PanelCount(), 3);
  EXPECT_EQ(campaign->Chart()->Section()->rows, 6);

  // The main window's dimensions changed since: the click loads with them.
  C().NSetsEdit->setValue(3);
  C().NHtsEdit->setValue(2);
  // The earliest column is run2's.
  QCPAxisRect* rect = campaign->Chart()->PanelRect(0);
  const QPoint first(static_cast<int>(rect->axis(QCPAxis::atBottom)->coordToPixel(kFirst.count() + 300)),
                     rect->rect().center().y());
  QTest::mouseClick(campaign->Chart(), Qt::LeftButton, {}, first);
  EXPECT_EQ(C().FNameEdit->text().toStdString(), files_[2]);
  ASSERT_TRUE(Data().IsLoaded());
  EXPECT_EQ(Data().FileName, files_[2]);
  EXPECT_EQ(Data().NSets, 3);
  EXPECT_EQ(Data().NHts, 2);
}

TEST_F(CampaignWindowTest, FollowNewestAddsANewFilesColumnAndItsRewriteReplacesIt) {
  struct Case {
    const char* name;
    int nsets, nhts;  // of the main window when the file is followed
  };
  // The column from the document's records, and, with other dimensions there, read again.
  for (const Case& c : {Case{"the campaign's dimensions", 2, 3}, Case{"other dimensions", 1, 6}}) {
    SCOPED_TRACE(c.name);
    TCampaignForm* campaign = OpenCampaign(false);
    ASSERT_NE(campaign, nullptr);
    const float before = SnrOf(*campaign->Chart()->Section(), files_[1]);
    ASSERT_FALSE(std::isnan(before));
    Load(files_[0], c.nsets, c.nhts);
    form_->Follower().SetSettleInterval(std::chrono::milliseconds{100});
    C().FollowNewestCheckBox->setChecked(true);

    // A new file of the folder: a fourth column, its own.
    const std::string added = File(std::string("new_") + std::to_string(c.nsets) + ".tl", 1.0f);
    ASSERT_TRUE(WaitForSection(campaign, [&](const CampaignSection& s) { return s.columns.size() == 4; }));
    const CampaignSection& grown = *campaign->Chart()->Section();
    EXPECT_EQ(grown.columns.back()->file, added);
    EXPECT_EQ(grown.rows, 6);
    EXPECT_FLOAT_EQ(SnrOf(grown, added), before);
    EXPECT_EQ(campaign->Status()->text(), QStringLiteral("4 files"));

    // The new file written again, longer and with a lower floor (as a recorder rewrites the file
    // it is on): still four columns, its own with the higher SNR.
    File(std::string("new_") + std::to_string(c.nsets) + ".tl", 0.1f, 12);
    ASSERT_TRUE(WaitForSection(campaign, [&](const CampaignSection& s) {
      return s.columns.size() == 4 && SnrOf(s, added) > before + 5;
    }));
    EXPECT_EQ(campaign->Status()->text(), QStringLiteral("4 files"));
    C().FollowNewestCheckBox->setChecked(false);
    std::filesystem::remove(added);
    C().FNameEdit->setText(QString::fromStdString(files_[0]));
    C().NSetsEdit->setValue(2);
    C().NHtsEdit->setValue(3);
  }
}

// The Campaign window computes the moments with the viewer's settings: the narrowest region and
// the point step reach its columns, the unit its scales.
TEST_F(CampaignWindowTest, TheSectionsAreOfTheMomentsAsTheViewerComputesThem) {
  struct Case {
    const char* name;
    int minWidth;
    double pointStep;
    const char* unit;
    bool signal;          // the line of three points has moments
    float shift;          // of record 1 (the line at x = 12), when it has
    const char* caption;  // of the shift's scale
  };
  const Case cases[] = {
      {"the defaults", 3, 1.0, "", true, 12.0f, "points"},
      {"in m s-1", 3, 0.5, "m s-1", true, 6.0f, "m s-1"},
      {"regions of four points at the least", 4, 1.0, "", false, 0.0f, "points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerMomentSettings settings;
    settings.options.minWidth = c.minWidth;
    settings.options.pointStep = c.pointStep;
    settings.pointUnit = c.unit;
    form_->ApplyMomentSettings(settings);
    TCampaignForm* campaign = OpenCampaign();
    ASSERT_NE(campaign, nullptr);
    const CampaignSection& s = *campaign->Chart()->Section();
    for (const SharedColumn& column : s.columns) {
      SCOPED_TRACE(column->file);
      EXPECT_EQ(std::isnan(column->Value(0, 0)), !c.signal);  // the SNR
      if (c.signal) {
        EXPECT_FLOAT_EQ(column->Value(1, 0), c.shift);
      }
    }
    EXPECT_TRUE(campaign->Chart()->PanelScale(1)->axis()->label().contains(QLatin1String(c.caption)))
        << campaign->Chart()->PanelScale(1)->axis()->label().toStdString();
  }
}

TEST_F(CampaignWindowTest, TheCounterCountsTheColumnsItShows) {
  TempDir lone;
  const std::string first =
      WriteSpectrum(lone, "lone0.tl", SpectrumFileContent::Of(6, [](int, int) { return 1.0f; }));
  C().FNameEdit->setText(QString::fromStdString(first));
  TCampaignForm* campaign = OpenCampaign();
  ASSERT_NE(campaign, nullptr);
  EXPECT_EQ(campaign->Status()->text(), QStringLiteral("1 file"));

  Load(first, 2, 3);
  form_->Follower().SetSettleInterval(std::chrono::milliseconds{100});
  C().FollowNewestCheckBox->setChecked(true);
  WriteSpectrum(lone, "lone1.tl", SpectrumFileContent::Of(6, [](int, int) { return 2.0f; }));
  ASSERT_TRUE(WaitForSection(campaign, [](const CampaignSection& s) { return s.columns.size() == 2; }));
  EXPECT_EQ(campaign->Status()->text(), QStringLiteral("2 files"));
  C().FollowNewestCheckBox->setChecked(false);
}

TEST_F(CampaignWindowTest, AFollowedFileOfAnotherFolderIsNotAdded) {
  TCampaignForm* campaign = OpenCampaign();
  ASSERT_NE(campaign, nullptr);
  // The main window moves to another folder and follows that one.
  TempDir other;
  const auto flat = SpectrumFileContent::Of(6, [](int, int) { return 1.0f; });
  Load(WriteSpectrum(other, "run9.tl", flat), 2, 3);
  ASSERT_TRUE(Data().IsLoaded());
  form_->Follower().SetSettleInterval(std::chrono::milliseconds{100});
  QSignalSpy shown(campaign, &TCampaignForm::SectionShown);
  C().FollowNewestCheckBox->setChecked(true);
  const std::string followed = WriteSpectrum(other, "run10.tl", flat);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Data().FileName == followed; }, 5000));
  EXPECT_EQ(Document().Origin(), LoadOrigin::kFollowed);
  QTest::qWait(400);  // longer than the window's refresh interval: nothing came
  EXPECT_EQ(shown.count(), 0);
  EXPECT_EQ(campaign->Chart()->Section()->columns.size(), 3u);
  EXPECT_EQ(campaign->Status()->text(), QStringLiteral("3 files"));
  C().FollowNewestCheckBox->setChecked(false);
}

}  // namespace
}  // namespace orrimap::gui_test
