// The Campaign window: the files loaded on worker threads with the progress bar filling, the
// sections shown once loaded, the read-out under the pointer, a click naming the file of the
// column under it, and Cancel.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <future>

#include "base/user_messages.h"
#include "campaign/ui/TCampaignForm.h"
#include "gui/chart_pictures.h"
#include "gui_support/campaign_window.h"
#include "moments/moment_quantities.h"
#include "tests/data_support/spectrum_files.h"

namespace orrimap {
namespace {

using test_support::SpectrumFileContent;
using test_support::TempDir;

class CampaignFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files a minute apart by name, 1 x 2 records: a line at point 140, a flat record.
    for (int i = 0; i < 6; ++i) {
      const std::string name = "k_20240115_10" + std::to_string(10 + i) + "00.tl";
      files_.push_back(test_support::WriteSpectrum(
          dir_, name, SpectrumFileContent::Of(2, [](int r, int p) {
            return r == 1 ? static_cast<float>(1 + 80 * std::exp(-(p - 140.0) * (p - 140.0) / 8)) : 1.0f;
          })));
    }
    load_.nsets = 1;
    load_.nhts = 2;
    load_.time = ParseTimeRule("name:%Y%m%d_%H%M%S");
    load_.selection.quantities = {MomentColumnIndex("snr"), MomentColumnIndex("doppler_shift")};
    options_.timeSource = load_.time.source;
  }

  // Opens the files and waits for the section of all that loaded.
  void OpenAndWait(TCampaignForm& form, std::vector<std::string> files) {
    QSignalSpy shown(&form, &TCampaignForm::SectionShown);
    form.Open(std::move(files), load_, options_, 2);
    ASSERT_TRUE(gui_test::WaitForCompleteSection(shown));
    form.Chart()->replot();
  }

  // The chart's pixel in the middle of file `i`'s column, at row `row`'s height, in panel `panel`.
  static QPoint CellPixel(const TCampaignForm& form, double time, int panel, int row) {
    QCPAxisRect* rect = form.Chart()->PanelRect(panel);
    return QPoint(static_cast<int>(rect->axis(QCPAxis::atBottom)->coordToPixel(time)),
                  static_cast<int>(rect->axis(QCPAxis::atLeft)->coordToPixel(row + 1)));
  }

  TempDir dir_;
  std::vector<std::string> files_;
  CampaignLoad load_;
  CampaignPlotOptions options_;
};

TEST_F(CampaignFormTest, LoadsOnWorkersAndShowsTheSections) {
  TCampaignForm form;
  form.resize(900, 600);
  form.show();
  std::vector<std::string> files = files_;
  std::reverse(files.begin(), files.end());  // sorted by their times, not as given
  OpenAndWait(form, files);
  EXPECT_EQ(form.ProgressBar()->value(), 6);
  EXPECT_EQ(form.ProgressBar()->maximum(), 6);
  EXPECT_FALSE(form.CancelBtn()->isEnabled());
  ASSERT_EQ(form.Chart()->PanelCount(), 2);

  // The third file (10:12) under the pointer: its read-out, and a click chooses it.
  const double third = 1705313520 + 30;
  const QPoint line = CellPixel(form, third, 0, 0);
  EXPECT_EQ(form.ReadoutAt(line).toStdString().substr(0, 55),
            "k_20240115_101200.tl  2024-01-15 10:12:00 UTC  record 1");
  EXPECT_NE(form.ReadoutAt(CellPixel(form, third, 1, 1)).indexOf(QStringLiteral("doppler_shift no signal")),
            -1);
  QSignalSpy chosen(&form, &TCampaignForm::FileChosen);
  QTest::mouseClick(form.Chart(), Qt::LeftButton, {}, line);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString().toStdString(), files_[2]);
  // The pointer over a cell names it below the chart.
  QTest::mouseMove(form.Chart(), line);
  EXPECT_EQ(form.Readout()->text(), form.ReadoutAt(line));
}

TEST_F(CampaignFormTest, FilesThatFailAreCountedAndCancelStops) {
  TCampaignForm form;
  std::vector<std::string> files = files_;
  files.push_back(dir_.File("undated.tl"));
  files.push_back(dir_.File("k_20240115_103000.tl"));  // not there
  OpenAndWait(form, files);
  EXPECT_EQ(form.Chart()->PanelCount(), 2);
  EXPECT_EQ(form.Status()->text(), QStringLiteral("6 files, 2 could not be read"));
  QSignalSpy finished(form.Loader(), &CampaignLoader::Finished);
  std::vector<std::string> many;
  for (int i = 0; i < 5000; ++i) many.push_back(files_[static_cast<std::size_t>(i % 6)]);
  form.Open(many, load_, options_, 1);
  form.CancelBtn()->click();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_TRUE(finished.at(0).at(2).toBool());
  EXPECT_LT(finished.at(0).at(0).toInt(), 5000);
  EXPECT_EQ(form.Status()->text().endsWith(QStringLiteral("(cancelled)")), true);
}

// Holds the loading of one file back until released, so that a test sees the window while
// the files before it have loaded and it has not.
class Gate {
 public:
  explicit Gate(std::size_t held) : held_(held), released_(release_.get_future().share()) {}
  void BeforeLoad(std::size_t position) {
    if (position == held_) released_.wait();
  }
  void Release() {
    if (!done_) release_.set_value();
    done_ = true;
  }
  ~Gate() { Release(); }

 private:
  std::size_t held_;
  std::promise<void> release_;
  std::shared_future<void> released_;
  bool done_ = false;
};

// Runs the event loop until `shown` tells of a section of `columns` columns.
bool WaitForColumns(QSignalSpy& shown, int columns) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    for (const QList<QVariant>& s : shown)
      if (s.at(0).toInt() == columns) return true;
    if (waited.elapsed() > 10000) return false;
    shown.wait(50);
  }
}

TEST_F(CampaignFormTest, ColumnsShowAsTheyLoadAndTheLastPictureIsTheWholeSections) {
  TCampaignForm form;
  form.resize(900, 600);
  form.show();
  form.SetRefreshInterval(std::chrono::milliseconds{10});
  // The last file in time held back: the five before it show while it loads.
  Gate gate(5);
  form.Loader()->SetBeforeLoad([&gate](std::size_t position) { gate.BeforeLoad(position); });
  QSignalSpy shown(&form, &TCampaignForm::SectionShown);
  form.Open(files_, load_, options_, 2);
  ASSERT_TRUE(WaitForColumns(shown, 5));
  EXPECT_FALSE(shown.last().at(1).toBool());
  EXPECT_EQ(form.Chart()->Section()->columns.size(), 5u);
  EXPECT_TRUE(form.CancelBtn()->isEnabled());
  EXPECT_EQ(form.ProgressBar()->value(), 5);
  // The pointer's read-out works on what has loaded.
  form.Chart()->replot();
  EXPECT_EQ(form.ReadoutAt(CellPixel(form, 1705313520 + 30, 0, 0)).left(20),
            QStringLiteral("k_20240115_101200.tl"));

  gate.Release();
  ASSERT_TRUE(gui_test::WaitForCompleteSection(shown));
  // The same picture as the whole section's drawn at once: the same ranges and cells.
  std::vector<CampaignColumn> all;
  RecordedMessages messages;
  for (std::size_t i = 0; i < files_.size(); ++i)
    all.push_back(*LoadCampaignColumn(files_[i], i, load_, messages));
  CampaignChart whole;
  whole.resize(form.Chart()->size());
  whole.SetSection(std::make_shared<const CampaignSection>(MakeSection(std::move(all), load_.selection)),
                   options_);
  const QImage grown = ChartImage(form.Chart());
  EXPECT_TRUE(grown == ChartImage(&whole));
  for (int p = 0; p < 2; ++p) EXPECT_EQ(form.Chart()->PanelRange(p), whole.PanelRange(p));
}

TEST_F(CampaignFormTest, CancelKeepsAndShowsTheColumnsLoadedSoFar) {
  TCampaignForm form;
  form.resize(900, 600);
  form.show();
  form.SetRefreshInterval(std::chrono::milliseconds{10});
  // One worker, held at the fourth file: three have loaded when Cancel is pressed, and the fourth,
  // on its way, is kept too.
  Gate gate(3);
  form.Loader()->SetBeforeLoad([&gate](std::size_t position) { gate.BeforeLoad(position); });
  QSignalSpy shown(&form, &TCampaignForm::SectionShown);
  form.Open(files_, load_, options_, 1);
  ASSERT_TRUE(WaitForColumns(shown, 3));
  form.CancelBtn()->click();
  gate.Release();
  ASSERT_TRUE(gui_test::WaitForCompleteSection(shown));
  EXPECT_EQ(form.Chart()->Section()->columns.size(), 4u);
  EXPECT_EQ(form.Status()->text(), QStringLiteral("4 files (cancelled)"));
  EXPECT_EQ(form.Chart()->Section()->columns.back()->file, files_[3]);
}

}  // namespace
}  // namespace orrimap
