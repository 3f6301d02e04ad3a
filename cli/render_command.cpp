// orrimap-cli render: draws the intensity map of a spectrum file, colour bar included, as the
// viewer shows it after Load/Disp, into a PNG, SVG or PDF file. Needs no display.
#include <QApplication>
#include <QFileInfo>
#include <QSize>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "data/spectrum_dataset.h"
#include "map/ui/MapPicture.h"

namespace orrimap::cli {
namespace {

constexpr int kMinPictureSide = 64;
constexpr int kMaxPictureSide = 8000;

struct RenderOptions {
  std::string file;
  Dimensions dims;
  int colorSet = 8;
  bool log = false;
  bool noForceMin = false;
  std::string size = "1600x1000";
  std::string out;
};

QSize ParseSize(const std::string& text) {
  static const std::regex pattern(R"((\d{1,6})[xX](\d{1,6}))");
  std::smatch m;
  if (!std::regex_match(text, m, pattern))
    throw CLI::ValidationError("--size", "'" + text + "' is not WIDTHxHEIGHT in pixels, e.g. 1600x1000");
  const int w = std::stoi(m[1].str());
  const int h = std::stoi(m[2].str());
  if (w < kMinPictureSide || w > kMaxPictureSide || h < kMinPictureSide || h > kMaxPictureSide)
    throw CLI::ValidationError("--size", "width and height must each lie in " +
                                             std::to_string(kMinPictureSide) + ".." +
                                             std::to_string(kMaxPictureSide) + " pixels");
  return QSize(w, h);
}

void CheckPictureName(const std::string& out) {
  const QString suffix = QFileInfo(QString::fromStdString(out)).suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
    throw CLI::ValidationError("-o", "the picture's name must end in .png, .svg or .pdf: " + out);
}

// Standard error carries the load's messages, one a line: Qt's own notes (about the runtime
// folder, fonts and the like) stay out of it; only its errors get through.
void QtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintError(text.toStdString());
}

// The windows' machinery without a window: Qt's offscreen platform unless the caller chose one.
std::unique_ptr<QApplication> StartGuiWithoutDisplay() {
  if (QApplication::instance()) return nullptr;
  qInstallMessageHandler(QtErrorsOnly);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orrimap-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

int RunRender(const RenderOptions& o, QSize size) {
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(o.file, o.dims, ds, messages)) return kExitFailure;
  ds.LogScale = o.log;
  const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
  MapPictureOptions picture;
  picture.colorSet = static_cast<std::uint32_t>(o.colorSet);
  picture.forceMinTo0 = !o.noForceMin;
  picture.size = size;
  RenderMapPicture(ds, picture, QString::fromStdString(o.out));
  return kExitOk;
}

}  // namespace

void AddRenderCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<RenderOptions>();
  auto* cmd = app.add_subcommand(
      "render",
      "Load a spectrum file and draw its intensity map with the colour bar, as the viewer shows it\n"
      "after Load/Disp, into a picture file: PNG, SVG or PDF by the extension of OUT. An existing\n"
      "OUT is replaced. Needs no display.");
  cmd->add_option("FILE", o->file, "Spectrum file (a relative name is taken from the current folder)")
      ->required();
  AddDimensionOptions(*cmd, o->dims);
  cmd->add_option("--colour-set,--color-set", o->colorSet, "Colour set of the palette, 1..8")
      ->check(CLI::Range(1, 8))
      ->capture_default_str();
  cmd->add_flag("--log", o->log, "Scale the map by log10 instead of linearly");
  cmd->add_flag("--no-force-min", o->noForceMin, "Do not measure the values from the minimum");
  cmd->add_option("--size", o->size, "Picture size in pixels, WIDTHxHEIGHT, each 64..8000")
      ->capture_default_str();
  cmd->add_option("-o,--output", o->out, "Picture file to write (.png, .svg or .pdf)")
      ->required()
      ->type_name("OUT");
  cmd->callback([o, &status] {
    // Checked before anything is loaded: these are usage errors.
    const QSize size = ParseSize(o->size);
    CheckPictureName(o->out);
    status = RunReportingFailures([&] { return RunRender(*o, size); });
  });
}

}  // namespace orrimap::cli
