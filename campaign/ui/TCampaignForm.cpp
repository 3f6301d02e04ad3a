/*
 * Joins the loader, the section maker and the chart into one window. Columns come from the loader,
 * or from the followed document, and gather in pending_; the refresh timer, or the end of the
 * loading, hands them to the maker, and the section it makes goes to the chart. All of this state
 * is used on the window's thread, as the workers' news arrives there as signals. Open has to set
 * everything up before it starts the loader. The read-out and the click on a file both look up the
 * section last shown.
 */
#include "campaign/ui/TCampaignForm.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "base/file_names.h"
#include "campaign/campaign_readout.h"
#include "gui/OrrimapApplication.h"
#include "gui/SpectrumDocument.h"
#include "gui/chart_picture_file.h"
#include "gui/chart_pictures.h"

namespace orrimap {
namespace {

// A few pictures a second while files load: each takes the window's thread a few milliseconds.
constexpr std::chrono::milliseconds kRefreshInterval{250};

QString FilesText(std::size_t count) {
  return QStringLiteral("%1 file%2").arg(count).arg(count == 1 ? "" : "s");
}

}  // namespace

TCampaignForm::TCampaignForm(const SpectrumDocument* document, QWidget* parent)
    : QWidget(parent, Qt::Window),
      document_(document),
      chart_(new CampaignChart(this)),
      loader_(new CampaignLoader(this)),
      maker_(new CampaignSectionMaker(this)),
      refresh_(new QTimer(this)),
      progress_(new QProgressBar(this)),
      cancelBtn_(new QPushButton(QStringLiteral("Cancel"), this)),
      readout_(new QLabel(this)),
      status_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Campaign"));
  resize(1100, 800);
  // Single shot: it is started when a column comes and rests while none do.
  refresh_->setSingleShot(true);
  refresh_->setInterval(kRefreshInterval);
  auto* copyBtn = new QPushButton(QStringLiteral("Copy"), this);
  auto* printBtn = new QPushButton(QStringLiteral("Print"), this);
  auto* saveBtn = new QPushButton(QStringLiteral("Save..."), this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(progress_, 1);
  bar->addWidget(cancelBtn_);
  bar->addWidget(status_);
  bar->addStretch();
  bar->addWidget(copyBtn);
  bar->addWidget(printBtn);
  bar->addWidget(saveBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(chart_, 1);
  layout->addWidget(readout_);
  chart_->setMouseTracking(true);

  connect(loader_, &CampaignLoader::Progress, progress_, [this](int done, int total) {
    progress_->setMaximum(total);
    progress_->setValue(done);
  });
  // The section grows on screen once per refresh interval at most.
  connect(loader_, &CampaignLoader::ColumnsLoaded, this, [this] {
    TakeLoaded();
    // A running timer is not started again, or columns coming faster than the interval would put
    // the refresh off for as long as they came.
    if (!refresh_->isActive()) refresh_->start();
  });
  connect(refresh_, &QTimer::timeout, this, &TCampaignForm::MakeSection);
  connect(loader_, &CampaignLoader::Finished, this, &TCampaignForm::Loaded);
  connect(maker_, &CampaignSectionMaker::Made, this, &TCampaignForm::SectionMade);
  connect(cancelBtn_, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::CancelBtnClick));
  connect(copyBtn, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::CopyBtnClick));
  connect(printBtn, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::PrintBtnClick));
  connect(saveBtn, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::SaveBtnClick));
  connect(chart_, &QCustomPlot::mouseMove, this, &TCampaignForm::ChartMouseMove);
  connect(chart_, &QCustomPlot::mousePress, this, &TCampaignForm::ChartMousePress);
  if (document_)
    connect(document_, &SpectrumDocument::DataSetChanged, this,
            [this] { RunCommand([this] { OnDataSetChanged(); }); });
}

void TCampaignForm::Open(std::vector<std::string> files, const CampaignLoad& load,
                         const CampaignPlotOptions& options, int threads, Belongs belongs) {
  load_ = load;
  options_ = options;
  belongs_ = std::move(belongs);
  maker_->Start(load.selection, options.ranges);
  refresh_->stop();
  pending_.clear();
  positions_.clear();
  // A path listed twice keeps its first position, as emplace leaves an entry that is there.
  for (std::size_t i = 0; i < files.size(); ++i) positions_.emplace(FullPath(files[i]), i);
  // Of 3 files at positions 0 to 2, the first file to join later gets 3.
  nextPosition_ = files.size();
  loading_ = true;
  completeAsked_ = false;
  failed_ = 0;
  cancelled_ = false;
  // The maximum is at least 1, since Qt shows a range of 0 to 0 as a busy bar without end.
  progress_->setRange(0, static_cast<int>(std::max<std::size_t>(files.size(), 1)));
  progress_->setValue(0);
  cancelBtn_->setEnabled(true);
  status_->setText(QStringLiteral("Loading ") + FilesText(files.size()));
  // Started last: with no files the loader emits Finished within this call, and Loaded then relies
  // on the state set above. The move also leaves `files` unusable for the counts.
  loader_->Start(std::move(files), load, threads);
}

void TCampaignForm::TakeLoaded() {
  for (LoadedColumn& loaded : loader_->TakeLoaded()) pending_.push_back(std::move(loaded));
}

void TCampaignForm::MakeSection() {
  TakeLoaded();
  // Noted when the section is asked for, not when it arrives: one asked for during the loading may
  // lack columns even if the loading has ended by the time it is shown.
  completeAsked_ = !loading_;
  maker_->Put(std::exchange(pending_, {}));
}

void TCampaignForm::SectionMade(const CampaignSectionMaker::Result& made) {
  // While the maker was at work, more may have been asked for: this one is shown, the next follows.
  const bool complete = completeAsked_ && !maker_->Waiting();
  // The window and the chart hold the same section, so a column number from the chart's pixels is
  // a valid index into this one.
  section_ = made.section;
  chart_->SetSection(section_, options_, made.ranges);
  chart_->replot(QCustomPlot::rpQueuedReplot);
  // During the loading the status line keeps its "Loading" text.
  if (!loading_) ShowCount(section_->columns.size());
  emit SectionShown(static_cast<int>(section_->columns.size()), complete);
}

void TCampaignForm::ShowCount(std::size_t columns) {
  QString text = FilesText(columns);
  if (failed_ > 0) text += QStringLiteral(", %1 could not be read").arg(failed_);
  if (cancelled_) text += QStringLiteral(" (cancelled)");
  status_->setText(text);
}

// The loader posts this after its workers' last columns, so the MakeSection below takes all that
// loaded. The count shown first is the loader's; SectionMade replaces it with the section's own,
// which includes followed files.
void TCampaignForm::Loaded(int loaded, int failed, bool cancelled) {
  loading_ = false;
  cancelBtn_->setEnabled(false);
  failed_ = failed;
  cancelled_ = cancelled;
  ShowCount(static_cast<std::size_t>(loaded));
  // MakeSection takes what the timer was waiting to hand over, so a refresh still due would only
  // make the same section again.
  refresh_->stop();
  MakeSection();  // at once: the whole section, or what loaded before Cancel
}

void TCampaignForm::OnDataSetChanged() {
  // The signal comes for other loads too; a file opened in another way than by following does not
  // join.
  if (document_->IsLoaded() && document_->Origin() == LoadOrigin::kFollowed)
    AddFollowedFile(document_->DataSet().FileName);
}

void TCampaignForm::AddFollowedFile(const std::string& file) {
  if (!belongs_ || !belongs_(file)) return;
  // A known path gives back its old position, so its new column replaces the old one;
  // nextPosition_ moves on only for a path not seen before.
  const auto [at, added] = positions_.emplace(FullPath(file), nextPosition_);
  if (added) ++nextPosition_;
  const std::size_t position = at->second;
  const SpectrumDataSet& ds = document_->DataSet();
  // The main window has just read the records the campaign would read: their column is
  // computed from them, unless they were read with other dimensions.
  if (ds.NSets != load_.nsets || ds.NHts != load_.nhts) {
    // Its column comes back through ColumnsLoaded, like those of the loading.
    loader_->LoadOne(file, position, load_);
    return;
  }
  try {
    CampaignColumn column = ColumnOf(ds, load_.selection);
    column.file = file;
    column.time = FileTime(file, position, load_.time);
    pending_.push_back({position, std::make_shared<const CampaignColumn>(std::move(column))});
  } catch (const std::exception&) {
    return;  // a name the time rule finds no time in has no place on the time axis
  }
  // Followed files share the timer with the loading, so several that come within one interval go
  // into one section.
  if (!refresh_->isActive()) refresh_->start();
}

int TCampaignForm::PanelAt(QPoint pos) const {
  for (int p = 0; p < chart_->PanelCount(); ++p)
    if (chart_->PanelRect(p)->rect().contains(pos)) return p;
  return -1;
}

QString TCampaignForm::ReadoutAt(QPoint pos) const {
  const int panel = PanelAt(pos);
  if (panel < 0 || !section_) return {};
  const int column = chart_->ColumnAtPixel(pos.x());
  const int row = chart_->RowAtPixel(panel, pos.y());
  // The pointer may be inside a panel and still on no cell, as in a gap between files.
  if (column < 0 || row < 0) return {};
  return QString::fromStdString(
      CellReadout(*section_, column, row, static_cast<std::size_t>(panel), options_.timeSource, load_.nhts));
}

// The row does not matter here: any height in a panel's plot picks the file of the column.
QString TCampaignForm::FileAt(QPoint pos) const {
  if (PanelAt(pos) < 0 || !section_) return {};
  const int column = chart_->ColumnAtPixel(pos.x());
  return column < 0 ? QString()
                    : QString::fromStdString(section_->columns[static_cast<std::size_t>(column)]->file);
}

// Off the cells the text is empty, which clears the read-out of the last cell.
void TCampaignForm::ChartMouseMove(QMouseEvent* event) { readout_->setText(ReadoutAt(event->pos())); }

void TCampaignForm::ChartMousePress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QString file = FileAt(event->pos());
  if (!file.isEmpty()) emit FileChosen(file);
}

// Only asks the workers to stop. The button and the status line change in Loaded, once the last
// worker has ended.
void TCampaignForm::CancelBtnClick() { loader_->Cancel(); }

void TCampaignForm::CopyBtnClick() { CopyChartToClipboard(chart_); }

void TCampaignForm::PrintBtnClick() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintChart(chart_, printer, QStringLiteral("Campaign"));
}

void TCampaignForm::SaveBtnClick() {
  const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), QString(),
                                                    QStringLiteral("Pictures (*.png *.svg *.pdf)"));
  // The name is empty when the dialog was dismissed.
  if (name.isEmpty()) return;
  // encodeName gives the name in the form the file system takes; the picture gets the chart's
  // present size on screen.
  SaveChartPicture(chart_, QFile::encodeName(name).toStdString(), chart_->size());
}

}  // namespace orrimap
