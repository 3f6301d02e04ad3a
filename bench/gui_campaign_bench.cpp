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
// And the cost of one file arriving while the newest file is followed, the window open on such
// a day (BM_CampaignFollowedArrival, below).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <ctime>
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

// The day's file i (from 0) into `dir`: f<i + 1>.tl of 50 x 18 with the header, seed i + 1, its
// time i steps of `step` seconds into the day.
void WriteDayFile(const test_support::TempDir& dir, int i, long long step) {
  SynthOptions o;
  o.nsets = 50;
  o.nhts = 18;
  o.header = true;
  o.seed = static_cast<std::uint64_t>(i + 1);
  const std::string path = dir.File("f" + std::to_string(i + 1) + ".tl");
  WriteSyntheticSpectrumFile(path, o, WhenExists::Replace);
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{
                                             std::chrono::seconds{kDayStart + i * step}}));
}

// `files` synthetic files f1.tl ... (seeds 1 ...), their times spread over the day in that order.
const test_support::TempDir& CampaignFolder(int files) {
  static std::map<int, std::unique_ptr<test_support::TempDir>> folders;
  std::unique_ptr<test_support::TempDir>& dir = folders[files];
  if (!dir) {
    dir = std::make_unique<test_support::TempDir>("orrimap-campaign-bench");
    const long long step = 86400 / files;
    for (int i = 0; i < files; ++i) {
      WriteDayFile(*dir, i, step);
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
// CPU time of this process (every thread) and of the calling thread, in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs the event loop, sleeping while nothing happens, until `done` or `limitMs` have passed.
template <typename Done>
bool RunEventsUntil(Done done, qint64 limitMs) {
  QElapsedTimer waited;
  waited.start();
  QTimer wake;  // a look now and then, so that the limit is kept while no event comes
  wake.start(50);
  while (!done() && waited.elapsed() < limitMs)
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return done();
}

constexpr int kArrivals = 10;  // per repetition: the section grows from N to N + 10 columns

// The files that arrive after the campaign of CampaignFolder(files) has opened: a.N+1.tl ...,
// written once into a folder beside it, their times going on from the campaign's last file.
const test_support::TempDir& ArrivalFolder(int files) {
  static std::map<int, std::unique_ptr<test_support::TempDir>> folders;
  std::unique_ptr<test_support::TempDir>& dir = folders[files];
  if (!dir) {
    dir = std::make_unique<test_support::TempDir>("orrimap-arrivals-bench");
    const long long step = 86400 / files;
    for (int i = files; i < files + kArrivals; ++i) {
      WriteDayFile(*dir, i, step);
    }
  }
  return *dir;
}

// A paint of `chart` once it shows a section of `columns` columns.
class PaintWatch : public QObject {
 public:
  CampaignChart* chart = nullptr;
  std::size_t columns = 0;
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto& s = chart->Section();
    if (event->type() == QEvent::Paint && s && s->columns.size() == columns) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// One file arriving while the newest file is followed, with the Campaign window open on a
// campaign of N files of 50 x 18 (CampaignFolder): from the main window's load of the file (as
// Follow newest loads it) to the end of the chart's paint of the section with its column. The
// time reported is the process's CPU time over that (every thread: the window's, the workers'),
// per arrival; counters: the window's thread's share of it, the share of the load itself (the
// file read, the map drawn, the campaign's column computed: everything before the event loop
// runs again) and the wall time (mostly the Campaign window's wait of a quarter of a second
// before it shows what has come). Each repetition
// opens the window anew on the N files and takes 10 arrivals (N to N + 10 columns).
void BM_CampaignFollowedArrival(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const test_support::TempDir& folder = CampaignFolder(files);
  const test_support::TempDir& arrivals = ArrivalFolder(files);
  RecordedMessages messages;
  TMainForm form(messages);
  form.resize(611, 585);
  form.show();
  RunEventsUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 5000);
  const MainFormControls& c = form.Controls();
  c.FNameEdit->setText(QString::fromStdString(folder.File("f1.tl")));
  c.NSetsEdit->setValue(50);
  c.NHtsEdit->setValue(18);
  c.CampaignBtn->click();
  auto* campaign = form.findChild<TCampaignForm*>();
  if (campaign == nullptr) {
    state.SkipWithError("Campaign opened no window");
    return;
  }
  const auto shows = [campaign](std::size_t columns) {
    return [campaign, columns] {
      const auto& s = campaign->Chart()->Section();
      return s && s->columns.size() == columns;
    };
  };
  if (!RunEventsUntil(shows(static_cast<std::size_t>(files)), kPictureLimitMs)) {
    state.SkipWithError("the campaign did not open");
    return;
  }
  RunEventsUntil([] { return false; }, 300);  // the last picture painted, the workers idle
  double guiCpu = 0;
  double loadCpu = 0;
  double wall = 0;
  int arrived = 0;
  std::vector<std::string> moved;
  for (auto _ : state) {
    const std::string name = "f" + std::to_string(files + arrived + 1) + ".tl";
    const std::string file = folder.File(name);
    std::filesystem::rename(arrivals.File(name), file);
    moved.push_back(name);
    PaintWatch watch;
    watch.chart = campaign->Chart();
    watch.columns = static_cast<std::size_t>(files + arrived + 1);
    campaign->Chart()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = ProcessCpuSeconds();
    const double gui0 = ThreadCpuSeconds();
    form.LoadFile(QString::fromStdString(file), QStringLiteral("Followed to the newest file"),
                  LoadOrigin::kFollowed);
    loadCpu += ProcessCpuSeconds() - cpu0;
    const bool painted = RunEventsUntil([&] { return watch.painted; }, kPictureLimitMs);
    state.SetIterationTime(ProcessCpuSeconds() - cpu0);
    guiCpu += ThreadCpuSeconds() - gui0;
    wall += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    campaign->Chart()->removeEventFilter(&watch);
    ++arrived;
    if (!painted) {
      state.SkipWithError("the arrival's column was not painted within 60 s");
      break;
    }
  }
  for (const std::string& name : moved) std::filesystem::rename(folder.File(name), arrivals.File(name));
  if (!messages.messages.empty()) state.SkipWithError("messages were shown");
  if (arrived > 0) {
    state.counters["guiCpuMs"] = guiCpu * 1000 / arrived;
    state.counters["loadCpuMs"] = loadCpu * 1000 / arrived;
    state.counters["wallMs"] = wall / arrived;
  }
  state.counters["columns"] = static_cast<double>(campaign->Chart()->Section()->columns.size());
}
BENCHMARK(BM_CampaignFollowedArrival)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kArrivals);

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
