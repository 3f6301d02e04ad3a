#include "app/newest_file.h"

#include <filesystem>
#include <system_error>

#include "data/spectrum_file.h"

namespace orrimap {

namespace fs = std::filesystem;

std::optional<SeenFile> NewestFile(const std::string& folder, FileFilter filter) {
  std::optional<SeenFile> newest;
  fs::file_time_type newestTime;
  for (const std::string& name : FolderFiles(folder, filter)) {
    const fs::path path = fs::path(folder) / name;
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(path, ec);
    if (ec) continue;  // gone since the folder was listed
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) continue;
    // Names come sorted: a later name modified at the same moment wins.
    if (!newest || modified >= newestTime) {
      newest = SeenFile{path.lexically_normal().string(), size};
      newestTime = modified;
    }
  }
  return newest;
}

void NewestFileFollower::Start(std::optional<SeenFile> shown) {
  shown_ = std::move(shown);
  candidate_.reset();
}

NewestFileFollower::Decision NewestFileFollower::Look(const std::optional<SeenFile>& newest,
                                                      Clock::time_point now, std::uint64_t records) {
  if (!newest) {
    candidate_.reset();
    return {};
  }
  if (candidate_ != newest) {  // new, or still being written
    candidate_ = newest;
    unchangedSince_ = now;
  }
  if (candidate_ == shown_) return {};
  const Clock::duration unchanged = now - unchangedSince_;
  if (unchanged < settle_) return {std::nullopt, settle_ - unchanged, std::nullopt};
  if (!HoldsRecords(candidate_->size, records)) {
    // Its next write is seen as a change and settles anew.
    const std::uint64_t whole = candidate_->size / kRecordBytes;
    return {std::nullopt, std::nullopt, Waiting{candidate_->path, whole, !LayoutOfSize(candidate_->size)}};
  }
  shown_ = candidate_;
  return {candidate_->path, std::nullopt, std::nullopt};
}

}  // namespace orrimap
