#pragma once
// The files of a campaign loaded on worker threads while the window stays responsive: each
// file's column is computed on a worker and handed over as soon as it is there (ColumnsLoaded,
// TakeLoaded), the window is told on its own thread how far the loading has come and when it has
// ended. Cancel stops the workers after the files they are on; what they loaded stays to be taken.
#include <QObject>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaign_load.h"
#include "campaign/campaign_section.h"

namespace orrimap {

// A file's column, made shareable on the worker, and the file's position (from 0) among the
// campaign's files.
struct LoadedColumn {
  std::size_t position = 0;
  SharedColumn column;
};

class CampaignLoader : public QObject {
  Q_OBJECT
 public:
  explicit CampaignLoader(QObject* parent = nullptr);
  ~CampaignLoader() override;  // cancels and waits for the workers

  // Starts loading `files` (at positions 0, 1, ...) with `load` on `threads` workers (at least
  // 1), after cancelling a loading under way; columns of earlier loadings not yet taken are
  // dropped.
  void Start(std::vector<std::string> files, const CampaignLoad& load, int threads);
  void Cancel();
  bool Running() const { return !workers_.empty() && !finished_; }
  // Loads one more file, at `position`, on a worker of its own (beside a loading under way); a
  // file that does not load gives no column, silently.
  void LoadOne(std::string file, std::size_t position, const CampaignLoad& load);
  // The columns loaded since the last call, in the order they came.
  std::vector<LoadedColumn> TakeLoaded();
  // Called on the worker before each file of Start is loaded, with its position: a test holds a
  // file back with it. Set before Start.
  void SetBeforeLoad(std::function<void(std::size_t position)> beforeLoad) {
    beforeLoad_ = std::move(beforeLoad);
  }

 signals:
  // `done` of `total` files worked on (on the loader's thread).
  void Progress(int done, int total);
  // Columns are there to be taken; told once until they are taken.
  void ColumnsLoaded();
  // Every file of Start worked on, or cancelled: how many loaded and how many did not.
  void Finished(int loaded, int failed, bool cancelled);

 private:
  void Work(int generation);
  void Hand(int generation, std::size_t position, CampaignColumn column);
  void AllDone(int generation);
  void Join();

  std::vector<std::string> files_;
  CampaignLoad load_;
  std::atomic<std::size_t> next_{0};
  std::atomic<int> done_{0};
  std::atomic<int> failed_{0};
  std::atomic<bool> cancel_{false};
  std::atomic<int> running_{0};     // workers not yet stopped
  std::atomic<int> generation_{0};  // of the loading under way: news of an earlier one is dropped
  bool finished_ = false;
  std::function<void(std::size_t)> beforeLoad_;
  std::vector<std::jthread> workers_;
  struct Single {
    std::atomic<bool> ended{false};
    std::jthread thread;
  };
  std::list<Single> singles_;  // LoadOne's
  std::mutex loadedMutex_;
  std::vector<LoadedColumn> loaded_;  // under loadedMutex_
  bool told_ = false;                 // under loadedMutex_: ColumnsLoaded is on its way
};

}  // namespace orrimap
