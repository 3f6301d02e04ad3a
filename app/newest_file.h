#pragma once
// Following the newest file of a folder while a running observation writes it: which file is
// the newest, and when it is ready to load (its size has stopped changing for a while).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/file_sequence.h"

namespace orrimap {

// A file as one look at its folder saw it.
struct SeenFile {
  std::string path;
  std::uintmax_t size = 0;
  bool operator==(const SeenFile&) const = default;
};

// The newest of the folder's files under `filter` (as the file dialog lists them): the one
// modified last; of files modified at the same moment, the last by name. None when the folder
// holds none or cannot be read. Its path is the folder's joined with its name, made normal
// (no "." or ".." parts).
std::optional<SeenFile> NewestFile(const std::string& folder, FileFilter filter);

// Decides, look by look, when the newest file is to be loaded: once its path and size have
// stayed the same for the settling time, and only when that path and size are not what was
// loaded last. A file that grows again after its load is loaded again once it settles anew.
// A settled file that does not yet hold the records to load (too few, or a record in part, as
// the load judges the size) is still being written: it is waited for, never loaded; a newer
// file passes it over.
class NewestFileFollower {
 public:
  using Clock = std::chrono::steady_clock;

  explicit NewestFileFollower(Clock::duration settle) : settle_(settle) {}
  void SetSettle(Clock::duration settle) { settle_ = settle; }

  // Starts following with `shown` on screen (none: nothing loaded yet).
  void Start(std::optional<SeenFile> shown);

  // A settled newest file still being written.
  struct Waiting {
    std::string path;
    std::uint64_t records = 0;  // its whole records so far
    bool partRecord = false;    // and a record in part after them
    bool operator==(const Waiting&) const = default;
  };
  struct Decision {
    std::optional<std::string> load;        // the file to load now
    std::optional<Clock::duration> lookIn;  // look again after this long: the file is settling
    std::optional<Waiting> waiting;         // not loaded: it does not yet hold the records
  };
  // One look at the folder at `now`, with its newest file as seen then; a load reads `records`
  // records (NSET x NHTS).
  Decision Look(const std::optional<SeenFile>& newest, Clock::time_point now, std::uint64_t records);

 private:
  Clock::duration settle_;
  std::optional<SeenFile> shown_;
  std::optional<SeenFile> candidate_;  // the newest file as last seen
  Clock::time_point unchangedSince_{};
};

}  // namespace orrimap
