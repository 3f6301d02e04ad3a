/*
 * Hands out file indices to worker threads through one atomic counter and collects each column in
 * the slot of its index, so the order given survives whichever worker finishes first. The workers
 * emit no signal directly but queue calls to the loader's thread, which compare their generation
 * with the current one. The file list and the slots have no lock: Start joins the old workers
 * before replacing them, and AllDone joins before reading the slots.
 */
#include "campaign/ui/CampaignLoader.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>

#include "base/user_messages.h"

namespace orrimap {
namespace {

// A file's messages are not shown one by one: a campaign's failures are counted.
class SilentMessages : public UserMessages {
 public:
  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
};

}  // namespace

CampaignLoader::CampaignLoader(QObject* parent) : QObject(parent) {}

CampaignLoader::~CampaignLoader() {
  cancel_ = true;
  Join();
}

void CampaignLoader::Join() {
  for (std::jthread& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
}

void CampaignLoader::Start(std::vector<std::string> files, const CampaignLoad& load, int threads) {
  cancel_ = true;
  Join();
  files_ = std::move(files);
  load_ = load;
  slots_.assign(files_.size(), std::nullopt);
  next_ = 0;
  done_ = 0;
  cancel_ = false;
  finished_ = false;
  if (files_.empty()) {
    finished_ = true;
    // No worker will report the end here, so Finished is emitted before Start returns.
    emit Finished(std::make_shared<std::vector<CampaignColumn>>(), 0, false);
    return;
  }
  const auto count = static_cast<std::size_t>(std::clamp<int>(threads, 1, static_cast<int>(files_.size())));
  // Set before the first worker starts, so that one that stops early cannot bring the count to 0
  // while others are still to come.
  running_ = static_cast<int>(count);
  const int generation = ++generation_;
  for (std::size_t t = 0; t < count; ++t) workers_.emplace_back([this, generation] { Work(generation); });
}

void CampaignLoader::Cancel() { cancel_ = true; }

void CampaignLoader::Work(int generation) {
  SilentMessages messages;
  for (;;) {
    // The atomic increment gives each worker a different index, so no two write the same slot.
    const std::size_t index = next_++;
    if (index >= files_.size() || cancel_) break;
    try {
      slots_[index] = LoadCampaignColumn(files_[index], index, load_, messages);
    } catch (const std::exception&) {
      // The file counts as failed.
    }
    const int done = ++done_;
    const int total = static_cast<int>(files_.size());
    QMetaObject::invokeMethod(
        this,
        [this, done, total, generation] {
          if (generation == generation_) emit Progress(done, total);
        },
        Qt::QueuedConnection);
    if (done == static_cast<int>(files_.size())) break;
  }
  // The last worker to stop hands the columns over.
  if (--running_ == 0)
    QMetaObject::invokeMethod(
        this, [this, generation] { AllDone(generation); }, Qt::QueuedConnection);
}

void CampaignLoader::AllDone(int generation) {
  if (generation != generation_) return;
  Join();
  finished_ = true;
  auto columns = std::make_shared<std::vector<CampaignColumn>>();
  int failed = 0;
  for (std::optional<CampaignColumn>& slot : slots_) {
    if (slot)
      columns->push_back(std::move(*slot));
    else
      ++failed;
  }
  slots_.clear();
  const bool cancelled = cancel_;
  // After a cancel the empty slots include files that were never begun, so they are not reported
  // as failures.
  emit Finished(columns, cancelled ? 0 : failed, cancelled);
}

}  // namespace orrimap
