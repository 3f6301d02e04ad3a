/*
 * Builds recent-file lists newest first and without repeated paths, and looks entries up by exact
 * path text.
 */
#include "app/recent_files.h"

#include <algorithm>

#include "data/spectrum_record.h"

namespace orrimap {

namespace {
bool Usable(const RecentFile& f) {
  return !f.path.empty() && f.nsets >= 1 && f.nsets <= kMaxSets && f.nhts >= 1 && f.nhts <= kMaxHeights;
}
}  // namespace

std::vector<RecentFile> WithRecentFile(std::vector<RecentFile> list, const RecentFile& file) {
  // Erased before the insert, so the path stands once and reloading a listed file pushes no other
  // entry off the end.
  std::erase_if(list, [&](const RecentFile& f) { return f.path == file.path; });
  list.insert(list.begin(), file);
  if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
  return list;
}

std::vector<RecentFile> UsableRecentFiles(const std::vector<RecentFile>& stored) {
  std::vector<RecentFile> list;
  for (const RecentFile& f : stored) {
    if (list.size() == kMaxRecentFiles) break;
    const bool seen =
        std::any_of(list.begin(), list.end(), [&](const RecentFile& g) { return g.path == f.path; });
    // An unusable entry is not listed, so a later usable one of the same path still gets in.
    if (Usable(f) && !seen) list.push_back(f);
  }
  return list;
}

const RecentFile* FindRecentFile(const std::vector<RecentFile>& list, const std::string& path) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const RecentFile& f) { return f.path == path; });
  // Points into `list`: valid until the list is changed or destroyed.
  return it == list.end() ? nullptr : &*it;
}

}  // namespace orrimap
