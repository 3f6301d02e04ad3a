#include "app/ui/TMainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "app/folder_campaign.h"
#include "app/recent_files.h"
#include "app/ui/FileStepper.h"
#include "app/ui/FollowNewest.h"
#include "app/ui/MainFormKeys.h"
#include "app/ui/MapView.h"
#include "app/ui/RecentFilesMenu.h"
#include "app/ui/SpinEdit.h"
#include "app/ui/StatusLine.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TMomentSettingsDlg.h"
#include "app/ui/ViewerSettings.h"
#include "app/ui/ViewerStartFile.h"
#include "campaign/ui/TCampaignForm.h"
#include "data/number_format.h"
#include "gui/GuiMessages.h"
#include "gui/OrrimapApplication.h"
#include "gui/RadioGroup.h"
#include "gui/chart_pictures.h"
#include "gui/locale_decimal.h"
#include "map/ui/MapOperations.h"
#include "map/ui/MapPlottable.h"
#include "map/ui/TMainChart.h"
#include "moments/moment_text.h"

namespace orrimap {

using namespace status_colours;

namespace {

// "Ready.", and after a load the file's place in its folder and how many negative values it held.
QString ReadyText(const QString& place, int negatives) {
  QString text = QStringLiteral("Ready.");
  if (!place.isEmpty()) text += QLatin1Char(' ') + place + QLatin1Char('.');
  if (negatives > 0)
    text += QStringLiteral(" %1 negative value%2 found.").arg(negatives).arg(negatives == 1 ? "" : "s");
  return text;
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), messages_(nullptr) { Build(); }

TMainForm::TMainForm(UserMessages& messages, QWidget* parent) : QMainWindow(parent), messages_(&messages) {
  Build();
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TMainForm::~TMainForm() = default;

void TMainForm::Build() {
  if (!messages_) {
    ownMessages_ = std::make_unique<GuiMessages>(this);
    messages_ = ownMessages_.get();
  }
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromLatin1(main_form_texts::kCaption));
  setAcceptDrops(true);
  c_ = BuildMainFormControls(this, new TMainChart(&palette_));
  c_.MainChart->SetCellToolTip([this](int row, int index) { return CellToolTip(row, index); });
  new MapView(
      doc_, c_.MainChart, palette_,
      [this](const QString& text, const QColor& color) { ShowStatus(text, color); }, this);
  printer_ = std::make_unique<QPrinter>();
  // The smallest size at which every control shows whole: what the layouts need.
  layout()->activate();
  setMinimumSize(minimumSizeHint());
  resize(611, 585);
  // FormCreate: nothing is loaded (the data set starts with an empty FileName).
  ConnectCommands();
  InstallMainFormKeys(this, c_);
  new FileStepper(this, c_, [this](const QString& file, const QString& place) { LoadFile(file, place); });
  recent_ = new RecentFilesMenu(c_.RecentBtn, [this](const RecentFile& file) { OpenRecentFile(file); });
  follow_ = new FollowNewest(
      c_, [this] { return DataSet().IsLoaded() ? DataSet().FileName : std::string(); },
      [this](const QString& file, const QString& place) { LoadFile(file, place, LoadOrigin::kFollowed); },
      [this](const QString& text) { ShowStatus(text, kBlack); });
}

void TMainForm::UseSettings(std::unique_ptr<QSettings> settings) {
  settings_ = std::make_unique<ViewerSettings>(std::move(settings));
  recent_->SetFiles(settings_->RecentFiles());
  dialogFolder_ = settings_->DialogFolder();
  if (const std::optional<Dimensions> d = settings_->LastDimensions()) {
    c_.NSetsEdit->setValue(d->nsets);
    c_.NHtsEdit->setValue(d->nhts);
  }
  if (const QByteArray geometry = settings_->WindowGeometry(); !geometry.isEmpty()) restoreGeometry(geometry);
  c_.MomentsCheckBox->setChecked(settings_->MomentsShown());
  const ViewerMomentSettings moments = settings_->MomentSettings();
  doc_.SetMomentOptions(moments.options);
  doc_.SetPointUnit(moments.pointUnit);
}

void TMainForm::LoadFile(const QString& file, const QString& place, LoadOrigin origin) {
  c_.FNameEdit->setText(file);
  placeOfNextLoad_ = place;
  RunCommand([this, origin] { LoadNamedFile(origin); });
}

void TMainForm::OpenRecentFile(const RecentFile& file) {
  // The dimensions come first, because LoadFile starts the load at once and reads them from these
  // fields.
  c_.NSetsEdit->setValue(file.nsets);
  c_.NHtsEdit->setValue(file.nhts);
  LoadFile(QString::fromStdString(file.path));
}

bool TMainForm::OpenGivenFile(const QString& file) {
  c_.FNameEdit->setText(file);
  // Loads remember the full path; the name given may be relative (best effort, never a failure).
  const std::string full = QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString();
  const RecentFile* known = FindRecentFile(recent_->Files(), full);
  if (known == nullptr) known = FindRecentFile(recent_->Files(), QFile::encodeName(file).toStdString());
  if (known == nullptr) return false;
  c_.NSetsEdit->setValue(known->nsets);
  c_.NHtsEdit->setValue(known->nhts);
  QTimer::singleShot(0, this, AsCommand(this, &TMainForm::LoadBtnClick));
  return true;
}

void TMainForm::RememberLoad(int nsets, int nhts) {
  // The name comes from the data set and not from the edit field, so this belongs after a
  // successful load.
  recent_->Add({DataSet().FileName, nsets, nhts});
  if (settings_) settings_->SetRecentFiles(recent_->Files());
}

void TMainForm::ConnectCommands() {
  // Each click runs as one command: a failure that no code handles ends it and reaches the
  // general failure report.
  connect(c_.FileBtn, &QToolButton::clicked, this, AsCommand(this, &TMainForm::FileBtnClick));
  connect(c_.LoadBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::LoadBtnClick));
  connect(c_.OptionApplyBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::OptionApplyBtnClick));
  connect(c_.ShowCSBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::ShowCSBtnClick));
  connect(c_.CampaignBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::CampaignBtnClick));
  connect(c_.CopyBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::CopyBtnClick));
  connect(c_.PrintBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::PrintBtnClick));
  connect(c_.PrintSetupBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::PrintSetupBtnClick));
  connect(c_.SaveAsciiBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::SaveAsciiBtnClick));
  connect(c_.AboutBtn, &QPushButton::clicked, this, AsCommand(this, &TMainForm::AboutBtnClick));
  connect(c_.CloseBtn, &QPushButton::clicked, this, &QWidget::close);
  // The cross-section follows the box at once, Apply or not.
  doc_.SetForceMinTo0(c_.ForceMinTo0CheckBox->isChecked());
  connect(c_.ForceMinTo0CheckBox, &QCheckBox::toggled, &doc_, &SpectrumDocument::SetForceMinTo0);
  doc_.SetMomentsShown(c_.MomentsCheckBox->isChecked());
  connect(c_.MomentsCheckBox, &QCheckBox::toggled, this,
          [this](bool checked) { RunCommand([&] { MomentsCheckBoxClick(checked); }); });
  connect(c_.MomentSettingsBtn, &QToolButton::clicked, this,
          AsCommand(this, &TMainForm::MomentSettingsBtnClick));

  TMainChart* chart = c_.MainChart;
  connect(chart, &TMainChart::Zoomed, this, &TMainForm::MainChartZoom);
  connect(chart, &TMainChart::UndoZoomed, this, &TMainForm::MainChartUndoZoom);
  connect(chart, &TMainChart::AfterDraw, this, &TMainForm::MainChartAfterDraw);
  connect(chart, &TMainChart::CellDoubleClicked, this, [this](int row, int index, Qt::MouseButton button) {
    RunCommand([&] { Series1DblClick(row, index, button); });
  });
}

DisplayOptions TMainForm::ControlsDisplayOptions() const {
  // The values are given by position, so their order must match the members of DisplayOptions.
  // Scaling is true only for radio item 1. Value() also takes in a colour set that is still being
  // typed.
  return {c_.ColorSetSpinEdit->Value(), c_.ScalingRadioGroup->ItemIndex() == 1,
          c_.ForceMinTo0CheckBox->isChecked(), c_.MomentsCheckBox->isChecked()};
}

void TMainForm::SetShowCSBtnEnabled(bool enabled) { c_.ShowCSBtn->setEnabled(enabled); }

void TMainForm::ShowRecInFile(std::uint16_t recInFile) {
  c_.RecInFIleEdit->setText(QString::number(recInFile));
}

void TMainForm::ShowMinMax(const std::string& minText, const std::string& maxText) {
  c_.minValEdt->setText(QString::fromStdString(minText));
  c_.maxValEdt->setText(QString::fromStdString(maxText));
  // Painted at once, since queued paints would wait until a running command returns to the event
  // loop.
  c_.minValEdt->repaint();
  c_.maxValEdt->repaint();
}

void TMainForm::ShowStatus(const QString& text, const QColor& color) {
  // Any message ends the start hint. From here on, resizes and repaints report in the status line,
  // which they leave alone while the hint shows.
  showingStartHint_ = false;
  c_.StatusBar->Show(text, color);
  emit StatusShown(text, color);
}

// --- Window events ---

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window can be shown many times, for example after being hidden; the first palette is built
  // only once.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TMainForm::FormShow() {
  // The colour bar needs a palette before any file is loaded, so it is built from the colour set
  // in the control.
  BuildPalette(palette_, static_cast<std::uint32_t>(c_.ColorSetSpinEdit->Value()));
  c_.MainChart->replot(QCustomPlot::rpQueuedReplot);  // the colour bar in the new palette
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMainForm::FormResize() {
  if (showingStartHint_) return;  // the hint stays until the first Load/Disp
  ShowStatus(QStringLiteral("Resizing map. Please wait..."), kRed);
  // The chart lays itself out anew and repaints on its own; the end of that repaint shows
  // "Ready." after this message. The map sizes its cells from the new plot area as it lays out,
  // as a picture of that size would.
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Settings are stored and records released before Closed goes out, so its receivers find that
  // work done.
  FormClose();
  event->accept();
  emit Closed();
}

void TMainForm::FormClose() {
  if (settings_) {
    // Value() settles text that is still being typed, so the stored dimensions lie within the
    // limits.
    settings_->SetLastDimensions({c_.NSetsEdit->Value(), c_.NHtsEdit->Value()});
    settings_->SetWindowGeometry(saveGeometry());
  }
  ReleaseRecords();
}

void TMainForm::ReleaseRecords() { doc_.Release(); }

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* mime = event->mimeData();
  // Only the first item dragged counts, here and in dropEvent; a web address in that place is
  // refused.
  if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  // A drop only fills in the name. Loading waits for LoadBtn, so the dimensions can still be
  // changed.
  c_.FNameEdit->setText(QDir::toNativeSeparators(urls.first().toLocalFile()));
  event->acceptProposedAction();
}

// --- Commands ---

QString TMainForm::DialogStartFolder() const {
  // Where it last chose a file, else the start file's folder, else the current one: the first that exists.
  for (const QString& folder : {dialogFolder_, StartFolder()})
    if (!folder.isEmpty() && QDir(folder).exists()) return folder;
  return QDir::currentPath();
}

void TMainForm::FileBtnClick() {
  const QString name = QFileDialog::getOpenFileName(this, QString(), DialogStartFolder(),
                                                    QStringLiteral("tolva file (*.tl);;全てのファイル (*)"));
  // Cancelling the dialog gives an empty name, which leaves the field and the remembered folder as
  // they were.
  if (name.isEmpty()) return;
  c_.FNameEdit->setText(QDir::toNativeSeparators(name));
  dialogFolder_ = QFileInfo(name).absolutePath();
  if (settings_) settings_->SetDialogFolder(dialogFolder_);
}

LoadRequest TMainForm::CurrentLoadRequest() const {
  LoadRequest request;
  request.fileNameText = c_.FNameEdit->text().toStdString();
  request.decimalSeparator = LocaleDecimalSeparator();
  return request;
}

void TMainForm::LoadBtnClick() { LoadNamedFile(LoadOrigin::kUser); }

void TMainForm::LoadNamedFile(LoadOrigin origin) {
  showingStartHint_ = false;
  const QString place = std::exchange(placeOfNextLoad_, QString());
  if (DataSet().HoldsRecords()) ReleaseRecords();

  const int nsets = c_.NSetsEdit->Value();
  const int nhts = c_.NHtsEdit->Value();
  c_.NRecEdit->setText(QString::number(nsets * nhts));
  c_.NRecEdit->repaint();
  if (!doc_.Allocate(nsets, nhts, *messages_)) return;  // the data set has said why
  // The map is drawn with the options as the controls stand (as it is drawn, once loaded).
  doc_.SetOptions(ControlsDisplayOptions());

  ShowStatus(QStringLiteral("Loading Tolva.."), kBlue);
  readyNote_ = {place, true};  // told with "Ready." at the end of the map's drawing
  LoadResult loaded;
  try {
    loaded = doc_.Load(CurrentLoadRequest(), *messages_, this, origin);
  } catch (...) {
    readyNote_ = {};
    throw;
  }
  if (!loaded) {
    readyNote_ = {};
    return;  // empty rows stay
  }
  RememberLoad(nsets, nhts);
}

void TMainForm::OptionApplyBtnClick() { doc_.ApplyOptions(ControlsDisplayOptions()); }

void TMainForm::MomentsCheckBoxClick(bool checked) {
  doc_.SetMomentsShown(checked);
  if (settings_) settings_->SetMomentsShown(checked);
}

void TMainForm::MomentSettingsBtnClick() {
  if (momentSettingsDlg_ == nullptr) {
    momentSettingsDlg_ = new TMomentSettingsDlg(this);
    connect(momentSettingsDlg_, &QDialog::accepted, this,
            [this] { RunCommand([this] { ApplyMomentSettings(momentSettingsDlg_->Settings()); }); });
  }
  momentSettingsDlg_->SetSettings(MomentSettings());
  momentSettingsDlg_->open();  // modal to the window, without a loop of its own
}

ViewerMomentSettings TMainForm::MomentSettings() const { return {doc_.GetMomentOptions(), doc_.PointUnit()}; }

void TMainForm::ApplyMomentSettings(const ViewerMomentSettings& settings) {
  doc_.SetMomentOptions(settings.options);
  doc_.SetPointUnit(settings.pointUnit);
  if (settings_) settings_->SetMomentSettings(settings);
}

void TMainForm::MainChartZoom() {
  ShowStatus(QStringLiteral("Zooming Map. Please WAIT.."), kRed);
  TMainChart* chart = c_.MainChart;
  // The cell size follows from the plot area and the axis ranges now visible, so it has to be
  // worked out anew after each zoom.
  SizeCellsZoomedView(*chart->Map(), DataSet(), chart->PlotAreaSize(), chart->xAxis->range().size(),
                      chart->yAxis->range().size());
}

void TMainForm::MainChartUndoZoom() {
  ShowStatus(QStringLiteral("UnZooming Map. Please WAIT.."), kRed);
  SizeCellsFullView(*c_.MainChart->Map(), DataSet(), c_.MainChart->PlotAreaSize());
}

void TMainForm::MainChartAfterDraw() {
  // The colour bar has been painted with the chart, on its own layer. The empty chart's paints
  // leave the start hint in place.
  if (showingStartHint_) return;
  const ReadyNote note = std::exchange(readyNote_, ReadyNote{});
  ShowStatus(ReadyText(note.place, note.ofLoad && DataSet().IsLoaded() ? DataSet().NegativeCount : 0),
             kBlack);
}

// The campaign of the current file's folder (app/folder_campaign.h), with the current NSet and
// NHts and the moment settings, as time-height sections of the SNR, the Doppler shift and the
// width.
void TMainForm::CampaignBtnClick() {
  const FolderCampaign campaign =
      CampaignOfFolder(QFile::encodeName(c_.FNameEdit->text()).toStdString(), c_.NSetsEdit->value(),
                       c_.NHtsEdit->value(), doc_.GetMomentOptions());
  if (campaign_ == nullptr) {
    // It follows the document: Follow newest's files join it as they are loaded.
    campaign_ = new TCampaignForm(&doc_, this);
    connect(campaign_, &TCampaignForm::FileChosen, this, [this](const QString& file) { LoadFile(file); });
    AddCampaignKeyTo(campaign_);
  }
  // The shift and the width in the unit of the viewer's point step.
  CampaignPlotOptions plot;
  if (!doc_.PointUnit().empty()) plot.shiftUnit = doc_.PointUnit();
  campaign_->Open(campaign.files, campaign.load, plot, campaign.workers,
                  [campaign](const std::string& file) { return campaign.Holds(file); });
  campaign_->show();
  campaign_->raise();
}

void TMainForm::AddCampaignKeyTo(QWidget* window) { InstallCampaignKey(window, c_.CampaignBtn); }

void TMainForm::ShowCSBtnClick() {
  if (!doc_.IsLoaded()) return;
  // The disabled button also serves as a flag: while it is off, Series1DblClick ignores left
  // double-clicks. SetShowCSBtnEnabled turns it on again.
  c_.ShowCSBtn->setEnabled(false);
  emit CrossSectionRequested();
}

void TMainForm::CopyBtnClick() { CopyChartToClipboard(c_.MainChart); }

void TMainForm::PrintBtnClick() { PrintChart(c_.MainChart, *printer_, QStringLiteral("MainChart")); }

void TMainForm::PrintSetupBtnClick() {
  // The dialog works on printer_ itself, the printer PrintBtnClick uses, so accepted settings hold
  // for later prints.
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  dialog.exec();
}

void TMainForm::SaveAsciiBtnClick() { emit SaveAsciiRequested(); }

void TMainForm::AboutBtnClick() {
  // AboutBox may be null, in which case the click does nothing.
  if (AboutBox) AboutBox->exec();
}

void TMainForm::Series1DblClick(int row, int index, Qt::MouseButton button) {
  const SpectrumDataSet& ds = DataSet();
  if (!ds.IsLoaded()) return;
  // Row r of the map is record r, found by the rule the map is drawn by.
  const int record = row;
  // Rows count from 1 and indexes from 0, hence the different bounds; a double-click outside the
  // data is ignored.
  if (record < 1 || record > ds.NRec || index < 0 || index >= kPointsPerRecord) return;
  if (button == Qt::LeftButton) {
    if (!c_.ShowCSBtn->isEnabled()) return;
    c_.ShowCSBtn->setEnabled(false);
    // Set before the signal, so that its receivers already find the chosen record in the document.
    doc_.SetCurrentRecord(record);
    emit CrossSectionRequested();
  } else if (button == Qt::RightButton) {
    // Points are counted from 1 in the data set and in the message, so index 0 is point 1.
    const int point = index + 1;
    messages_->ShowMessage("RecNo:" + std::to_string(record) + ",Point:" + std::to_string(point) + "\r\n" +
                           FormatGeneral15(ds.Value(record, point), LocaleDecimalSeparator()));
  }
}

QString TMainForm::CellToolTip(int row, int index) const {
  const SpectrumDataSet& ds = DataSet();
  // The same limits as in Series1DblClick; outside them, or with nothing loaded, the text is
  // empty.
  if (!ds.IsLoaded() || row < 1 || row > ds.NRec || index < 0 || index >= kPointsPerRecord) return {};
  const int point = index + 1;
  QString text =
      QStringLiteral("Record %1 (data set %2, height %3)\nPoint %4: %5")
          .arg(row)
          .arg(SetOfRecord(row, ds.NHts))
          .arg(HeightOfRecord(row, ds.NHts))
          .arg(point)
          .arg(QString::fromStdString(FormatGeneral15(ds.Value(row, point), LocaleDecimalSeparator())));
  // The moments line is added only while moments are switched on, and left out for a record where
  // MomentsOf gives null.
  if (doc_.Options().moments)
    if (const RecordMoments* m = doc_.MomentsOf(row))
      text += QLatin1Char('\n') + QString::fromStdString(MomentsHoverLine(*m, LocaleDecimalSeparator()));
  return text;
}

}  // namespace orrimap
