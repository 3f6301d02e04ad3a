// orrimap: the desktop viewer. Everything happens in the windows; main only starts them.
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "app/ui/SpinEdit.h"
#include "app/ui/TMainForm.h"
#include "app/ui/ViewerSettings.h"
#include "app/ui/ViewerWindows.h"
#include "data/spectrum_dataset.h"
#include "gui/OrrimapApplication.h"

namespace {

// A dimension given on the command line, 1..limit; false (after a message) otherwise.
bool SetDimension(const QCommandLineParser& parser, const QCommandLineOption& option, int limit,
                  orrimap::SpinEdit* edit) {
  if (!parser.isSet(option)) return true;
  bool ok = false;
  const int value = parser.value(option).toInt(&ok);
  if (!ok || value < 1 || value > limit) {
    std::fprintf(stderr, "orrimap: --%s must be a number in 1..%d\n", qPrintable(option.names().first()),
                 limit);
    return false;
  }
  edit->setValue(value);
  return true;
}

// --help and --version only print: they need no display, so they work on a terminal without one.
void PrintOnlyWithoutDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "-h" || a == "-?" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version") {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  PrintOnlyWithoutDisplay(argc, argv);
  orrimap::OrrimapApplication app(argc, argv);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Viewer of Pelorin experiment spectrum data files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("Spectrum file to put in the file name field."),
                               QStringLiteral("[FILE]"));
  const QCommandLineOption nsets(QStringLiteral("nsets"), QStringLiteral("Start value of NSET (1..50)."),
                                 QStringLiteral("N"));
  const QCommandLineOption nhts(QStringLiteral("nhts"), QStringLiteral("Start value of NHTS (1..50)."),
                                QStringLiteral("M"));
  const QCommandLineOption load(QStringLiteral("load"),
                                QStringLiteral("Press Load/Disp once the window is shown."));
  const QCommandLineOption noSettings(
      QStringLiteral("no-settings"),
      QStringLiteral("Start without reading or writing any settings (recent files, last folder, NSET, NHTS, "
                     "window size)."));
  parser.addOptions({nsets, nhts, load, noSettings});
  parser.process(app);

  // The windows, each kept for the whole run; only the main window is shown.
  orrimap::ViewerWindows windows;
  orrimap::TMainForm& mainForm = windows.MainForm;

  if (!parser.isSet(noSettings)) mainForm.UseSettings(orrimap::DesktopSettings());

  // The command line has the last word over the settings.
  const orrimap::MainFormControls& controls = mainForm.Controls();
  if (!SetDimension(parser, nsets, orrimap::kMaxSets, controls.NSetsEdit) ||
      !SetDimension(parser, nhts, orrimap::kMaxHeights, controls.NHtsEdit))
    return 2;
  // A file from the file manager loads at once when the recent files know its NSET and NHTS;
  // dimensions given on the command line leave it for --load or the user.
  bool loadsGivenFile = false;
  if (!parser.positionalArguments().isEmpty()) {
    const QString file = parser.positionalArguments().first();
    if (parser.isSet(nsets) || parser.isSet(nhts))
      controls.FNameEdit->setText(file);
    else
      loadsGivenFile = mainForm.OpenGivenFile(file);
  }

  // Closing the main window ends the program, whichever other window is still open.
  QObject::connect(&mainForm, &orrimap::TMainForm::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  mainForm.show();
  if (parser.isSet(load) && !loadsGivenFile)
    QTimer::singleShot(0, &mainForm, [&controls] { controls.LoadBtn->click(); });
  return app.exec();
}
