#pragma once
// The Campaign window: the time-height sections of many files (the chart of timeheight), loaded
// on worker threads with a progress bar and a Cancel while the window stays responsive. The
// section grows on screen as the files load, a few times a second at most; once all have loaded
// it is the section of them all, and Cancel keeps what has loaded. It follows the main window's
// document: a file of the campaign that Follow newest loads adds its column, or replaces it when
// the campaign holds it already, each at the cost of that column (CampaignSectionMaker), and the
// counter counts the columns shown. The read-out under the chart names the file, its time, the
// record and the value under the pointer; a click on a file's column asks for that file to be
// loaded (FileChosen). Copy, Print and Save (PNG, SVG or PDF) as the map's.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaign_load.h"
#include "campaign/ui/CampaignChart.h"
#include "campaign/ui/CampaignLoader.h"
#include "campaign/ui/CampaignSectionMaker.h"

namespace orrimap {

class SpectrumDocument;

class TCampaignForm : public QWidget {
  Q_OBJECT
 public:
  // Whether a file (its name as loaded) belongs to the campaign: its folder and filter.
  using Belongs = std::function<bool(const std::string& file)>;

  // `document`, when given, is the main window's, which the window follows: each file it
  // loads by following the newest file (LoadOrigin::kFollowed) joins the campaign when it
  // belongs, its column from the document's records when they were read with the campaign's
  // NSET and NHTS, else read again on a worker.
  explicit TCampaignForm(const SpectrumDocument* document = nullptr, QWidget* parent = nullptr);

  // Loads `files` as `load` says on `threads` workers and shows their sections as they load.
  // Files `belongs` accepts may join later, followed; none without it.
  void Open(std::vector<std::string> files, const CampaignLoad& load, const CampaignPlotOptions& options,
            int threads, Belongs belongs = {});

  CampaignChart* Chart() const { return chart_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QLabel* Readout() const { return readout_; }
  QLabel* Status() const { return status_; }
  CampaignLoader* Loader() const { return loader_; }
  // How often at most the section grows on screen while files load.
  void SetRefreshInterval(std::chrono::milliseconds interval) { refresh_->setInterval(interval); }
  // The read-out of the chart's pixel `pos`: empty outside every file's cells.
  QString ReadoutAt(QPoint pos) const;
  // The file (as given) of the column under the chart's pixel `pos`; empty in a gap.
  QString FileAt(QPoint pos) const;

 signals:
  void FileChosen(const QString& file);
  // The chart shows a new section (and has been asked to repaint); `complete` once every file
  // of the loading has been worked on and the section holds all that loaded.
  void SectionShown(int columns, bool complete);

 private:
  // The document's new records: a followed file joins the campaign.
  void OnDataSetChanged();
  // A file the main window has just loaded into the document: it adds its column (or replaces
  // its own) when it belongs.
  void AddFollowedFile(const std::string& file);
  // "412 files, 3 could not be read (cancelled)": the columns shown, and what the loading met.
  void ShowCount(std::size_t columns);
  void TakeLoaded();
  void MakeSection();
  void SectionMade(const CampaignSectionMaker::Result& made);
  void Loaded(int loaded, int failed, bool cancelled);
  void ChartMouseMove(QMouseEvent* event);
  void ChartMousePress(QMouseEvent* event);
  void CancelBtnClick();
  void CopyBtnClick();
  void PrintBtnClick();
  void SaveBtnClick();
  // The panel (from 0) whose plot holds `pos`, or -1.
  int PanelAt(QPoint pos) const;

  const SpectrumDocument* document_;
  CampaignChart* chart_;
  CampaignLoader* loader_;
  CampaignSectionMaker* maker_;
  QTimer* refresh_;  // the next growth on screen, while files load
  QProgressBar* progress_;
  QPushButton* cancelBtn_;
  QLabel* readout_;
  QLabel* status_;
  CampaignLoad load_;
  CampaignPlotOptions options_;
  Belongs belongs_;
  // The files' positions (from 0) by their full paths, and the columns loaded and not yet handed
  // to the maker (shared with the sections made of them).
  std::map<std::string, std::size_t> positions_;
  std::size_t nextPosition_ = 0;  // of the next file that joins
  std::vector<LoadedColumn> pending_;
  bool loading_ = false;
  int failed_ = 0;              // the files of the loading that could not be read
  bool cancelled_ = false;      // the loading was cancelled
  bool completeAsked_ = false;  // the section asked for holds every file worked on
  std::shared_ptr<const CampaignSection> section_;
};

}  // namespace orrimap
