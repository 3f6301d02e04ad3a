#pragma once
// The Campaign window: the time-height sections of many files (the chart of timeheight), loaded
// on worker threads with a progress bar and a Cancel while the window stays responsive. The
// read-out under the chart names the file, its time, the record and the value under the
// pointer; a click on a file's column asks for that file to be loaded (FileChosen). Copy, Print
// and Save (PNG, SVG or PDF) as the map's.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaign_load.h"
#include "campaign/ui/CampaignChart.h"
#include "campaign/ui/CampaignLoader.h"

namespace orrimap {

class TCampaignForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCampaignForm(QWidget* parent = nullptr);

  // Loads `files` as `load` says on `threads` workers and shows their sections once loaded.
  void Open(std::vector<std::string> files, const CampaignLoad& load, const CampaignPlotOptions& options,
            int threads);

  CampaignChart* Chart() const { return chart_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QLabel* Readout() const { return readout_; }
  QLabel* Status() const { return status_; }
  CampaignLoader* Loader() const { return loader_; }
  // The read-out of the chart's pixel `pos`: empty outside every file's cells.
  QString ReadoutAt(QPoint pos) const;
  // The file (as given) of the column under the chart's pixel `pos`; empty in a gap.
  QString FileAt(QPoint pos) const;

 signals:
  void FileChosen(const QString& file);

 private:
  void Loaded(std::shared_ptr<std::vector<CampaignColumn>> columns, int failed, bool cancelled);
  void ChartMouseMove(QMouseEvent* event);
  void ChartMousePress(QMouseEvent* event);
  void CancelBtnClick();
  void CopyBtnClick();
  void PrintBtnClick();
  void SaveBtnClick();
  // The panel (from 0) whose plot holds `pos`, or -1.
  int PanelAt(QPoint pos) const;

  CampaignChart* chart_;
  CampaignLoader* loader_;
  QProgressBar* progress_;
  QPushButton* cancelBtn_;
  QLabel* readout_;
  QLabel* status_;
  CampaignLoad load_;
  CampaignPlotOptions options_;
  std::shared_ptr<const CampaignSection> section_;
};

}  // namespace orrimap
