#pragma once
// The files of a campaign loaded on worker threads while the window stays responsive: each
// file's column is computed on a worker, and the window is told on its own thread how far the
// loading has come and when it has ended. Cancel stops the workers after the files they are on.
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaign_load.h"

namespace orrimap {

class CampaignLoader : public QObject {
  Q_OBJECT
 public:
  explicit CampaignLoader(QObject* parent = nullptr);
  ~CampaignLoader() override;  // cancels and waits for the workers

  // Starts loading `files` with `load` on `threads` workers (at least 1), after cancelling a
  // loading under way.
  void Start(std::vector<std::string> files, const CampaignLoad& load, int threads);
  void Cancel();
  bool Running() const { return !workers_.empty() && !finished_; }

 signals:
  // `done` of `total` files worked on (on the loader's thread).
  void Progress(int done, int total);
  // Every file worked on, or cancelled: the columns of the files that loaded, in the order
  // given, and the number of files that did not.
  void Finished(std::shared_ptr<std::vector<CampaignColumn>> columns, int failed, bool cancelled);

 private:
  void Work(int generation);
  void AllDone(int generation);
  void Join();

  std::vector<std::string> files_;
  CampaignLoad load_;
  std::vector<std::optional<CampaignColumn>> slots_;
  std::atomic<std::size_t> next_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> cancel_{false};
  std::atomic<int> running_{0};  // workers not yet stopped
  int generation_ = 0;           // of the loading under way: news of an earlier one is dropped
  bool finished_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace orrimap
