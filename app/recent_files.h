#pragma once
// The recent files: the last ten files loaded, newest first, each with the NSET and NHTS it
// was loaded with.
#include <cstddef>
#include <string>
#include <vector>

namespace orrimap {

struct RecentFile {
  std::string path;
  int nsets = 0;
  int nhts = 0;
  bool operator==(const RecentFile&) const = default;
};

inline constexpr std::size_t kMaxRecentFiles = 10;

// `list` with `file` at its head: an earlier entry of the same path gives up its place, and
// only the ten newest stay.
std::vector<RecentFile> WithRecentFile(std::vector<RecentFile> list, const RecentFile& file);

// A list read back from the settings, as far as it can be used: entries without a path or
// with NSET or NHTS outside 1..50 are dropped, a path keeps only its first (newest) entry,
// and only the ten newest stay.
std::vector<RecentFile> UsableRecentFiles(const std::vector<RecentFile>& stored);

// The entry of `path` in `list`, or nullptr when it is not there.
const RecentFile* FindRecentFile(const std::vector<RecentFile>& list, const std::string& path);

}  // namespace orrimap
