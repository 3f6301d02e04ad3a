/*
 * Builds the window and carries a load from Open through the loader to the chart. Open keeps the
 * settings and starts the workers, the loader's signals move the progress bar, and Loaded makes
 * the section that the window and the chart then share. Mouse positions go the other way, from
 * pixel to panel, column and row, and give empty text until a first section exists.
 */
#include "campaign/ui/TCampaignForm.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "campaign/campaign_readout.h"
#include "gui/OrrimapApplication.h"
#include "gui/chart_picture_file.h"
#include "gui/chart_pictures.h"

namespace orrimap {

TCampaignForm::TCampaignForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      chart_(new CampaignChart(this)),
      loader_(new CampaignLoader(this)),
      progress_(new QProgressBar(this)),
      cancelBtn_(new QPushButton(QStringLiteral("Cancel"), this)),
      readout_(new QLabel(this)),
      status_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Campaign"));
  resize(1100, 800);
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
  // Without tracking, a widget gets move events only while a button is held, and the read-out has
  // to follow the bare pointer.
  chart_->setMouseTracking(true);

  connect(loader_, &CampaignLoader::Progress, progress_, [this](int done, int total) {
    progress_->setMaximum(total);
    progress_->setValue(done);
  });
  connect(loader_, &CampaignLoader::Finished, this, &TCampaignForm::Loaded);
  connect(cancelBtn_, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::CancelBtnClick));
  connect(copyBtn, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::CopyBtnClick));
  connect(printBtn, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::PrintBtnClick));
  connect(saveBtn, &QPushButton::clicked, this, AsCommand(this, &TCampaignForm::SaveBtnClick));
  connect(chart_, &QCustomPlot::mouseMove, this, &TCampaignForm::ChartMouseMove);
  connect(chart_, &QCustomPlot::mousePress, this, &TCampaignForm::ChartMousePress);
}

void TCampaignForm::Open(std::vector<std::string> files, const CampaignLoad& load,
                         const CampaignPlotOptions& options, int threads) {
  // The settings are stored and the controls reset before Start, because with an empty list Loaded
  // runs before Start returns.
  load_ = load;
  options_ = options;
  // The maximum is at least 1, since a range of 0 to 0 would make the bar a busy indicator.
  progress_->setRange(0, static_cast<int>(std::max<std::size_t>(files.size(), 1)));
  progress_->setValue(0);
  cancelBtn_->setEnabled(true);
  status_->setText(QStringLiteral("Loading %1 files").arg(files.size()));
  loader_->Start(std::move(files), load, threads);
}

void TCampaignForm::Loaded(std::shared_ptr<std::vector<CampaignColumn>> columns, int failed, bool cancelled) {
  cancelBtn_->setEnabled(false);
  // Counted before MakeSection takes the columns' contents below. Of 10 files with 2 failures the
  // text is "8 files, 2 could not be read"; a cancelled load comes with a failure count of 0 and
  // still shows what it has.
  QString text = QStringLiteral("%1 files").arg(columns->size());
  if (failed > 0) text += QStringLiteral(", %1 could not be read").arg(failed);
  if (cancelled) text += QStringLiteral(" (cancelled)");
  status_->setText(text);
  section_ = std::make_shared<const CampaignSection>(MakeSection(std::move(*columns), load_.selection));
  chart_->SetSection(section_, options_);
  // SetSection only marks the cells as not laid out; the layout pass of this replot fills them,
  // once the panels' width is known.
  chart_->replot();
}

// Tests the inner plot area, so the axis labels and the colour bars belong to no panel.
int TCampaignForm::PanelAt(QPoint pos) const {
  for (int p = 0; p < chart_->PanelCount(); ++p)
    if (chart_->PanelRect(p)->rect().contains(pos)) return p;
  return -1;
}

QString TCampaignForm::ReadoutAt(QPoint pos) const {
  const int panel = PanelAt(pos);
  if (panel < 0 || !section_) return {};
  // The chart answers from its first panel's time axis, which serves for every panel because they
  // share one time range and their left and right margins. The height has to come from the panel
  // under the pointer.
  const int column = chart_->ColumnAtPixel(pos.x());
  const double y = chart_->PanelRect(panel)->axis(QCPAxis::atLeft)->pixelToCoord(pos.y());
  const int row = RowAtHeight(options_.height, section_->rows, y);
  if (column < 0 || row < 0) return {};
  // The panel number doubles as the quantity's index, as the chart builds one panel per quantity
  // in the selection's order.
  return QString::fromStdString(
      CellReadout(*section_, column, row, static_cast<std::size_t>(panel), options_.timeSource, load_.nhts));
}

// Unlike the read-out this needs no row, so a position at any height within a panel's plot finds
// the column's file.
QString TCampaignForm::FileAt(QPoint pos) const {
  if (PanelAt(pos) < 0 || !section_) return {};
  const int column = chart_->ColumnAtPixel(pos.x());
  return column < 0 ? QString()
                    : QString::fromStdString(section_->columns[static_cast<std::size_t>(column)].file);
}

void TCampaignForm::ChartMouseMove(QMouseEvent* event) { readout_->setText(ReadoutAt(event->pos())); }

void TCampaignForm::ChartMousePress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QString file = FileAt(event->pos());
  if (!file.isEmpty()) emit FileChosen(file);
}

// Only raises the loader's flag. The button stays enabled until Loaded runs, after the workers
// have finished the files they are on.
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
  if (name.isEmpty()) return;
  SaveChartPicture(chart_, QFile::encodeName(name).toStdString(), chart_->size());
}

}  // namespace orrimap
