// The viewer's main window with 900 records (30 x 30) in a 1600 x 1000 window, on Qt's
// offscreen platform: repainting the full and the zoomed map, Load/Disp from the click to
// "Ready.", the next file of the folder to "Ready.", a followed folder's new file from its
// last byte to its map, Apply, the windows' start-up up to their first paint, and the render
// command's picture; the memory the map holds for the 900 records and the look-up of the cell
// under the pointer (a hover or a click). The process's peak memory is reported after the runs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/ui/SpinEdit.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TMainForm.h"
#include "base/user_messages.h"
#include "bench/support/bench_runner.h"
#include "data/synthetic_spectrum.h"
#include "map/ui/MapOperations.h"
#include "map/ui/MapPicture.h"
#include "map/ui/MapPlottable.h"
#include "map/ui/TMainChart.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

constexpr qint64 kPaintLimitMs = 10000;

const test_support::TempDir& Folder() {
  static const test_support::TempDir dir("orrimap-viewer-bench");
  return dir;
}

// 900 records of synthetic spectra, written once.
QString File900() {
  static const QString path = [] {
    const std::string p = Folder().File("900.tl");
    SynthOptions o;
    o.nsets = 30;
    o.nhts = 30;
    WriteSyntheticSpectrumFile(p, o, orrimap::WhenExists::Replace);
    return QString::fromStdString(p);
  }();
  return path;
}

// A shown 1600 x 1000 main window with the 900 records loaded.
struct Viewer {
  RecordedMessages messages;
  std::unique_ptr<TMainForm> form;

  Viewer() {
    form = std::make_unique<TMainForm>(messages);
    form->resize(1600, 1000);
    form->show();
    QElapsedTimer waited;
    waited.start();
    while (!(form->windowHandle() && form->windowHandle()->isExposed()) && waited.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!(form->windowHandle() && form->windowHandle()->isExposed()))
      throw std::runtime_error("the main window was not shown within 5 s");
    QApplication::processEvents();
    const MainFormControls& c = form->Controls();
    c.FNameEdit->setText(File900());
    c.NSetsEdit->setValue(30);
    c.NHtsEdit->setValue(30);
    c.LoadBtn->click();
    if (form->MainChart()->Map()->RowCount() != 900 || !messages.messages.empty())
      throw std::runtime_error("the 900 records did not load");
  }
};

std::unique_ptr<Viewer>& ViewerSlot() {
  static std::unique_ptr<Viewer> viewer;
  return viewer;
}

// The shared viewer, made on first use; nullptr (and the benchmark skipped with the reason)
// when it could not be made.
Viewer* TheViewer(benchmark::State& state) {
  try {
    if (!ViewerSlot()) ViewerSlot() = std::make_unique<Viewer>();
    return ViewerSlot().get();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void BM_FullViewRedraw(benchmark::State& state) {
  Viewer* v = TheViewer(state);
  if (!v) return;
  TMainChart* chart = v->form->MainChart();
  chart->UndoZoom();
  chart->replot();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
  state.counters["plotW"] = chart->PlotAreaSize().width();
  state.counters["cellW"] = chart->Map()->GetCellSize().horizontal;
  state.counters["cellH"] = chart->Map()->GetCellSize().vertical;
}
BENCHMARK(BM_FullViewRedraw)->Unit(benchmark::kMillisecond);

void BM_ZoomedRedraw(benchmark::State& state) {
  Viewer* v = TheViewer(state);
  if (!v) return;
  TMainChart* chart = v->form->MainChart();
  chart->ZoomTo(QCPRange(-32, 32), QCPRange(10, 13));  // spans 64 and 3, as a user's zoom might
  chart->replot();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
  state.counters["cellW"] = chart->Map()->GetCellSize().horizontal;
  state.counters["cellH"] = chart->Map()->GetCellSize().vertical;
  chart->UndoZoom();
  chart->replot();
}
BENCHMARK(BM_ZoomedRedraw)->Unit(benchmark::kMillisecond);

// The same repaint without the map: what the chart's axes, title, colour bar and the
// window's paint cost on their own.
void BM_RedrawWithoutMap(benchmark::State& state) {
  Viewer* v = TheViewer(state);
  if (!v) return;
  TMainChart* chart = v->form->MainChart();
  chart->Map()->setVisible(false);
  chart->replot();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
  chart->Map()->setVisible(true);
  chart->replot();
}
BENCHMARK(BM_RedrawWithoutMap)->Unit(benchmark::kMillisecond);

void BM_LoadDispToReady(benchmark::State& state) {
  Viewer* viewer = TheViewer(state);
  if (!viewer) return;
  Viewer& v = *viewer;
  QPushButton* load = v.form->Controls().LoadBtn;
  for (auto _ : state) load->click();  // returns once "Ready." is shown
  if (v.form->Controls().StatusBar == nullptr || !v.messages.messages.empty())
    state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadDispToReady)->Unit(benchmark::kMillisecond);

// The next file of the folder (and back), from the press of the arrow (which Page Down and
// Alt+Right press) to "Ready.": two files of 900 records side by side.
void BM_NextFileToReady(benchmark::State& state) {
  Viewer* viewer = TheViewer(state);
  if (!viewer) return;
  Viewer& v = *viewer;
  const QString second = QString::fromStdString(Folder().File("900b.tl"));
  if (!QFile::exists(second)) QFile::copy(File900(), second);
  const MainFormControls& c = v.form->Controls();
  c.FNameEdit->setText(File900());
  bool forward = true;
  for (auto _ : state) {
    (forward ? c.NextFileBtn : c.PrevFileBtn)->click();  // returns once "Ready." is shown
    forward = !forward;
  }
  if (!v.messages.messages.empty() || !v.form->DataSet().IsLoaded()) state.SkipWithError("step failed");
  c.FNameEdit->setText(File900());
}
BENCHMARK(BM_NextFileToReady)->Unit(benchmark::kMillisecond);

// Follow newest at its real settling time (a second): from the last byte of a new file of 900
// records written into the followed folder to its map on screen ("Ready." after the load).
void BM_FollowNewestLastByteToMap(benchmark::State& state) {
  Viewer* viewer = TheViewer(state);
  if (!viewer) return;
  Viewer& v = *viewer;
  const MainFormControls& c = v.form->Controls();
  const std::string folder = Folder().File("follow");
  std::filesystem::create_directories(folder);
  QFile::copy(File900(), QString::fromStdString(folder + "/run000.tl"));
  v.form->LoadFile(QString::fromStdString(folder + "/run000.tl"));
  std::vector<char> bytes;
  {
    std::ifstream in(File900().toStdString(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bool ready = false;
  auto watch = QObject::connect(v.form.get(), &TMainForm::StatusShown, [&](const QString& text) {
    ready |= text.startsWith(QStringLiteral("Ready. Followed to the newest file"));
  });
  c.FollowNewestCheckBox->setChecked(true);
  int run = 0;
  for (auto _ : state) {
    ready = false;
    const std::string name = folder + "/run" + std::to_string(1000 + ++run).substr(1) + ".tl";
    {
      // Written in four steps, as a recorder might flush it.
      std::ofstream out(name, std::ios::binary);
      const std::size_t quarter = bytes.size() / 4;
      for (int i = 0; i < 4; ++i) {
        out.write(bytes.data() + i * quarter,
                  static_cast<std::streamsize>(i < 3 ? quarter : bytes.size() - 3 * quarter));
        out.flush();
      }
    }
    QElapsedTimer sinceLastByte;
    sinceLastByte.start();
    while (!ready && sinceLastByte.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(sinceLastByte.nsecsElapsed() / 1e9);
    if (!ready) state.SkipWithError("the new file was not followed");
  }
  c.FollowNewestCheckBox->setChecked(false);
  QObject::disconnect(watch);
  if (!v.messages.messages.empty()) state.SkipWithError("messages were shown");
}
BENCHMARK(BM_FollowNewestLastByteToMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Apply(benchmark::State& state) {
  Viewer* viewer = TheViewer(state);
  if (!viewer) return;
  Viewer& v = *viewer;
  QPushButton* apply = v.form->Controls().OptionApplyBtn;
  SpinEdit* set = v.form->Controls().ColorSetSpinEdit;
  int i = 0;
  for (auto _ : state) {
    set->setValue(1 + (i++ % 8));
    apply->click();
  }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond);

// The heap the map holds once a load of the 900 records has filled and coloured it: a chart of
// its own, its map made as Load/Disp makes it, measured as the bytes in use before and after.
void BM_MapMemory900(benchmark::State& state) {
  Viewer* v = TheViewer(state);
  if (!v) return;
  const SpectrumDataSet& ds = v->form->DataSet();
  Palette palette{};
  BuildPalette(palette, 8);
  double held = 0;
  for (auto _ : state) {
    TMainChart chart(&palette);
    const std::size_t before = mallinfo2().uordblks;
    CreateMapRows(*chart.Map(), ds);
    FillMap(*chart.Map(), ds);
    SetCellColors(*chart.Map(), ds, palette, DisplayOptions{});
    held = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
  }
  state.counters["mapKiB"] = held / 1024.0;
}
BENCHMARK(BM_MapMemory900)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cell under the pointer, as a tooltip or a double-click finds it, at points spread over
// the full view's plot area.
void BM_HoverLookUp(benchmark::State& state) {
  Viewer* v = TheViewer(state);
  if (!v) return;
  TMainChart* chart = v->form->MainChart();
  chart->UndoZoom();
  chart->replot();
  const QRect plot = chart->axisRect()->rect();
  int i = 0;
  int found = 0;
  for (auto _ : state) {
    const QPointF at(plot.left() + (i * 37) % plot.width() + 0.5,
                     plot.top() + (i * 53) % plot.height() + 0.5);
    ++i;
    found += chart->Map()->CellAt(at).has_value() ? 1 : 0;
  }
  state.counters["foundPct"] = 100.0 * found / std::max(i, 1);
}
BENCHMARK(BM_HoverLookUp)->Unit(benchmark::kMicrosecond);

// Notes the end of the first paint of the widget it watches: the paint event is delivered
// inside the backing store's flush, so once the event loop returns after it, that paint (the
// children's included) is on the window.
class FirstPaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// The windows as the program creates them at start, up to the end of the main window's first
// paint (the application object exists already; the process start-up is measured apart).
void BM_WindowsToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    RecordedMessages messages;
    TMainForm form(messages);
    TAboutBox about;
    form.AboutBox = &about;
    FirstPaintWatch watch;
    form.installEventFilter(&watch);
    form.show();
    while (!watch.painted && timer.elapsed() < kPaintLimitMs)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    form.removeEventFilter(&watch);
    if (!watch.painted) {
      state.SkipWithError("the main window was not painted within 10 s of its show()");
      break;
    }
  }
}
BENCHMARK(BM_WindowsToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The render command's work once the file is loaded and the application runs: the chart built
// apart from any window, drawn and written as a 1600 x 1000 PNG.
void BM_RenderPng(benchmark::State& state) {
  Viewer* v = TheViewer(state);
  if (!v) return;
  const SpectrumDataSet& ds = v->form->DataSet();
  const std::string out = Folder().File("map.png");
  for (auto _ : state) RenderMapPicture(ds, MapPictureOptions{}, out);
}
BENCHMARK(BM_RenderPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orrimap

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int status = orrimap::bench::RunBenchmarks(argc, argv);
  std::cout << "peak memory (VmHWM) of this process: " << orrimap::bench::PeakMemoryKiB() / 1024.0 << " MiB"
            << std::endl;
  orrimap::ViewerSlot().reset();  // the windows go before the application object
  return status;
}
