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

// The column of `file`, or none when it does not load.
std::optional<CampaignColumn> ColumnOrNone(const std::string& file, std::size_t position,
                                           const CampaignLoad& load) {
  SilentMessages messages;
  try {
    return LoadCampaignColumn(file, position, load, messages);
  } catch (const std::exception&) {
    return std::nullopt;  // the file counts as failed
  }
}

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
  singles_.clear();  // each joins as it goes
}

void CampaignLoader::Start(std::vector<std::string> files, const CampaignLoad& load, int threads) {
  cancel_ = true;
  Join();
  const int generation = ++generation_;
  {
    const std::lock_guard lock(loadedMutex_);
    loaded_.clear();
  }
  files_ = std::move(files);
  load_ = load;
  next_ = 0;
  done_ = 0;
  failed_ = 0;
  cancel_ = false;
  finished_ = false;
  if (files_.empty()) {
    finished_ = true;
    emit Finished(0, 0, false);
    return;
  }
  const auto count = static_cast<std::size_t>(std::clamp<int>(threads, 1, static_cast<int>(files_.size())));
  running_ = static_cast<int>(count);
  for (std::size_t t = 0; t < count; ++t) workers_.emplace_back([this, generation] { Work(generation); });
}

void CampaignLoader::Cancel() { cancel_ = true; }

void CampaignLoader::LoadOne(std::string file, std::size_t position, const CampaignLoad& load) {
  // Those that have ended are joined and let go, so that a long watch keeps none of them.
  std::erase_if(singles_, [](const Single& s) { return s.ended.load(); });
  const int generation = generation_;
  Single& single = singles_.emplace_back();
  single.thread = std::jthread([this, &single, generation, file = std::move(file), position, load] {
    if (std::optional<CampaignColumn> column = ColumnOrNone(file, position, load))
      Hand(generation, position, std::move(*column));
    single.ended = true;
  });
}

std::vector<LoadedColumn> CampaignLoader::TakeLoaded() {
  const std::lock_guard lock(loadedMutex_);
  told_ = false;
  return std::exchange(loaded_, {});
}

void CampaignLoader::Hand(int generation, std::size_t position, CampaignColumn column) {
  // Shared from here on: the window and each section it shows hold this one copy of its values.
  SharedColumn shared = std::make_shared<const CampaignColumn>(std::move(column));
  const std::lock_guard lock(loadedMutex_);
  if (generation != generation_) return;
  loaded_.push_back({position, std::move(shared)});
  if (std::exchange(told_, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (generation == generation_) emit ColumnsLoaded();
      },
      Qt::QueuedConnection);
}

void CampaignLoader::Work(int generation) {
  for (;;) {
    const std::size_t index = next_++;
    if (index >= files_.size() || cancel_) break;
    if (beforeLoad_) beforeLoad_(index);
    std::optional<CampaignColumn> column = ColumnOrNone(files_[index], index, load_);
    if (!column) ++failed_;
    // The progress first: a column on screen has been counted. The workers' news may arrive in
    // any order: each tells the count as it stands when it arrives, so the bar never goes back.
    const int done = ++done_;
    const int total = static_cast<int>(files_.size());
    QMetaObject::invokeMethod(
        this,
        [this, total, generation] {
          if (generation == generation_) emit Progress(done_, total);
        },
        Qt::QueuedConnection);
    if (column) Hand(generation, index, std::move(*column));
    if (done == static_cast<int>(files_.size())) break;
  }
  // The last worker to stop tells that the loading has ended.
  if (--running_ == 0)
    QMetaObject::invokeMethod(
        this, [this, generation] { AllDone(generation); }, Qt::QueuedConnection);
}

void CampaignLoader::AllDone(int generation) {
  if (generation != generation_) return;
  for (std::jthread& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
  finished_ = true;
  const bool cancelled = cancel_;
  const int failed = failed_;
  emit Finished(done_ - failed, cancelled ? 0 : failed, cancelled);
}

}  // namespace orrimap
