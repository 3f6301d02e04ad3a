// The Campaign window on a campaign day, on Qt's offscreen platform: from the press of Campaign
// in the main window to the chart's paint of the full picture, for files of 50 x 18 records with
// the header block whose modification times are spread evenly over 2027-01-01 UTC (the argument
// is the number of files; each folder is written once per process). Counters: the longest
// stall of the event loop over that time (the largest gap between the ticks of a 1 ms timer, the
// press itself included), the columns shown, the pictures the window showed on the way (the last
// press's), and the process's peak memory so far. Run one file
// count per process (--benchmark_filter=/1000/) to read the peak memory of that count alone.
// Apart: the levels of one panel's cells over a section of N files, as each refresh works them
// out.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui/SpinEdit.h"
#include "app/ui/TMainForm.h"
#include "base/user_messages.h"
#include "bench/support/bench_runner.h"
#include "campaign/campaign_section.h"
#include "campaign/ui/CampaignCells.h"
#include "campaign/ui/TCampaignForm.h"
#include "data/synthetic_spectrum.h"
#include "moments/moment_quantities.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

constexpr qint64 kPictureLimitMs = 60000;
constexpr long long kDayStart = 1798761600;  // 2027-01-01 00:00:00 UTC

// `files` synthetic files f1.tl ... (seeds 1 ...), their times spread over the day in that order.
const test_support::TempDir& CampaignFolder(int files) {
  static std::map<int, std::unique_ptr<test_support::TempDir>> folders;
  std::unique_ptr<test_support::TempDir>& dir = folders[files];
  if (!dir) {
    dir = std::make_unique<test_support::TempDir>("orrimap-campaign-bench");
    const long long step = 86400 / files;
    for (int i = 0; i < files; ++i) {
      SynthOptions o;
      o.nsets = 50;
      o.nhts = 18;
      o.header = true;
      o.seed = static_cast<std::uint64_t>(i + 1);
      const std::string path = dir->File("f" + std::to_string(i + 1) + ".tl");
      WriteSyntheticSpectrumFile(path, o, WhenExists::Replace);
      std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{
                                                 std::chrono::seconds{kDayStart + i * step}}));
    }
  }
  return *dir;
}

// The largest gap between two ticks of a 1 ms timer: the longest the event loop was kept from
// its events.
class StallWatch {
 public:
  StallWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, sinceTick_.nsecsElapsed());
      sinceTick_.restart();
    });
  }
  void Start() {
    longest_ = 0;
    sinceTick_.start();
    timer_.start();
  }
  // The longest gap so far, the one still open included, in milliseconds.
  double LongestMs() const { return std::max(longest_, sinceTick_.nsecsElapsed()) / 1e6; }
  void Stop() { timer_.stop(); }

 private:
  QTimer timer_;
  QElapsedTimer sinceTick_;
  qint64 longest_ = 0;
};

// Notes a paint of the chart it watches once the chart shows a section of `columns` columns
// other than `before`.
class FullPictureWatch : public QObject {
 public:
  CampaignChart* chart = nullptr;
  const CampaignSection* before = nullptr;
  std::size_t columns = 0;
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const CampaignSection* now = chart->Section().get();
    if (event->type() == QEvent::Paint && now && now != before && now->columns.size() == columns)
      painted = true;
    return QObject::eventFilter(watched, event);
  }
};

void BM_CampaignWindowToFullPicture(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const test_support::TempDir& folder = CampaignFolder(files);
  RecordedMessages messages;
  TMainForm form(messages);
  form.show();
  QElapsedTimer waited;
  waited.start();
  while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  const MainFormControls& c = form.Controls();
  c.FNameEdit->setText(QString::fromStdString(folder.File("f1.tl")));
  c.NSetsEdit->setValue(50);
  c.NHtsEdit->setValue(18);
  const long peakBefore = bench::PeakMemoryKiB();
  StallWatch stalls;
  double longest = 0;
  std::size_t shown = 0;
  int shownPictures = 0;
  for (auto _ : state) {
    const auto* earlier = form.findChild<TCampaignForm*>();
    const CampaignSection* before = earlier ? earlier->Chart()->Section().get() : nullptr;
    QElapsedTimer timer;
    timer.start();
    stalls.Start();
    c.CampaignBtn->click();
    auto* campaign = form.findChild<TCampaignForm*>();
    if (campaign == nullptr) {
      state.SkipWithError("Campaign opened no window");
      break;
    }
    int pictures = 0;
    const auto counting =
        QObject::connect(campaign, &TCampaignForm::SectionShown, [&pictures](int, bool) { ++pictures; });
    FullPictureWatch watch;
    watch.chart = campaign->Chart();
    watch.before = before;
    watch.columns = static_cast<std::size_t>(files);
    campaign->Chart()->installEventFilter(&watch);
    while (!watch.painted && timer.elapsed() < kPictureLimitMs)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    longest = std::max(longest, stalls.LongestMs());
    stalls.Stop();
    campaign->Chart()->removeEventFilter(&watch);
    QObject::disconnect(counting);
    shownPictures = pictures;
    shown = campaign->Chart()->Section() ? campaign->Chart()->Section()->columns.size() : 0;
    if (!watch.painted) {
      state.SkipWithError("the full picture was not painted within 60 s");
      break;
    }
    campaign->hide();
  }
  if (!messages.messages.empty()) state.SkipWithError("messages were shown");
  state.counters["stallMs"] = longest;
  state.counters["columns"] = static_cast<double>(shown);
  state.counters["pictures"] = shownPictures;
  state.counters["peakMiB"] = static_cast<double>(bench::PeakMemoryKiB()) / 1024.0;
  state.counters["beforeMiB"] = static_cast<double>(peakBefore) / 1024.0;
}
BENCHMARK(BM_CampaignWindowToFullPicture)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The levels of one panel's cells, as each refresh of the Campaign window works them out (the
// panels side by side, on threads): a section of N files of 900 rows, each cell its value's level
// on the scale, or no signal, or no value.
void BM_CampaignCellLevels(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  constexpr int kRows = 900;
  std::vector<CampaignColumn> columns;
  for (int c = 0; c < files; ++c) {
    CampaignColumn col{"f" + std::to_string(c) + ".tl", kDayStart + 86.4 * c, kRows, {}, {}};
    col.values.resize(kRows);
    col.noSignal.assign(kRows, 0);
    for (int r = 0; r < kRows; ++r) {
      col.values[static_cast<std::size_t>(r)] =
          r % 97 == 0 ? std::nanf("") : static_cast<float>((c * 7 + r) % 50);
      col.noSignal[static_cast<std::size_t>(r)] = (c + r) % 11 == 0 ? 1 : 0;
    }
    columns.push_back(std::move(col));
  }
  const CampaignSection section = MakeSection(std::move(columns), {{MomentColumnIndex("snr")}, {}, {}});
  for (auto _ : state) benchmark::DoNotOptimize(CellIndices(section, 0, QCPRange(2, 45)));
  state.counters["cells"] = static_cast<double>(files) * kRows;
}
BENCHMARK(BM_CampaignCellLevels)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orrimap

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int status = orrimap::bench::RunBenchmarks(argc, argv);
  std::cout << "peak memory (VmHWM) of this process: " << orrimap::bench::PeakMemoryKiB() / 1024.0 << " MiB"
            << std::endl;
  return status;
}
