// The viewer's main window with 900 records (30 x 30) in a 1600 x 1000 window, on Qt's
// offscreen platform: repainting the full and the zoomed map, Load/Disp from the click to
// "Ready.", the next file of the folder to "Ready.", Apply, the windows' start-up up to their first paint, and the render command's
// picture. The process's peak memory is reported after the runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/ui/SpinEdit.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TMainForm.h"
#include "base/user_messages.h"
#include "data/synthetic_spectrum.h"
#include "map/ui/MapPicture.h"
#include "map/ui/MapPlottable.h"
#include "map/ui/TMainChart.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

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
    WriteSyntheticSpectrumFile(p, o, true);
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

Viewer& TheViewer() {
  if (!ViewerSlot()) ViewerSlot() = std::make_unique<Viewer>();
  return *ViewerSlot();
}

void BM_FullViewRedraw(benchmark::State& state) {
  TMainChart* chart = TheViewer().form->MainChart();
  chart->UndoZoom();
  chart->replot();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
  state.counters["plotW"] = chart->PlotAreaSize().width();
  state.counters["cellW"] = chart->Map()->GetCellSize().horizontal;
  state.counters["cellH"] = chart->Map()->GetCellSize().vertical;
}
BENCHMARK(BM_FullViewRedraw)->Unit(benchmark::kMillisecond);

void BM_ZoomedRedraw(benchmark::State& state) {
  TMainChart* chart = TheViewer().form->MainChart();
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
  TMainChart* chart = TheViewer().form->MainChart();
  chart->Map()->setVisible(false);
  chart->replot();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
  chart->Map()->setVisible(true);
  chart->replot();
}
BENCHMARK(BM_RedrawWithoutMap)->Unit(benchmark::kMillisecond);

void BM_LoadDispToReady(benchmark::State& state) {
  Viewer& v = TheViewer();
  QPushButton* load = v.form->Controls().LoadBtn;
  for (auto _ : state) load->click();  // returns once "Ready." is shown
  if (v.form->Controls().StatusBar == nullptr || !v.messages.messages.empty())
    state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadDispToReady)->Unit(benchmark::kMillisecond);

// The next file of the folder (and back), from the press of the arrow (which Page Down and
// Alt+Right press) to "Ready.": two files of 900 records side by side.
void BM_NextFileToReady(benchmark::State& state) {
  Viewer& v = TheViewer();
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

void BM_Apply(benchmark::State& state) {
  Viewer& v = TheViewer();
  QPushButton* apply = v.form->Controls().OptionApplyBtn;
  SpinEdit* set = v.form->Controls().ColorSetSpinEdit;
  int i = 0;
  for (auto _ : state) {
    set->setValue(1 + (i++ % 8));
    apply->click();
  }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond);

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
    bool painted = false;
    QObject::connect(&form, &TMainForm::StatusShown,
                     [&](const QString& text) { painted |= text == "Ready."; });
    form.show();
    while (!painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(BM_WindowsToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The render command's work once the file is loaded and the application runs: the chart built
// apart from any window, drawn and written as a 1600 x 1000 PNG.
void BM_RenderPng(benchmark::State& state) {
  const SpectrumDataSet& ds = TheViewer().form->DataSet();
  const std::string out = Folder().File("map.png");
  for (auto _ : state) RenderMapPicture(ds, MapPictureOptions{}, out);
}
BENCHMARK(BM_RenderPng)->Unit(benchmark::kMillisecond);

long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace
}  // namespace orrimap

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::cout << "peak memory (VmHWM) of this process: " << orrimap::PeakMemoryKiB() / 1024.0 << " MiB"
            << std::endl;
  orrimap::ViewerSlot().reset();  // the windows go before the application object
  return 0;
}
