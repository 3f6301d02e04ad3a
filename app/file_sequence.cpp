/*
 * Lists the files of the current file's folder and steps through them by name. The current file's
 * own extension picks the filter, which then governs listing, membership and stepping alike, so
 * the three agree. Nothing is kept between calls: each listing reads the folder anew and so sees
 * files that have come or gone.
 */
#include "app/file_sequence.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/file_names.h"

namespace orrimap {

namespace fs = std::filesystem;

FileFilter FilterFor(const std::string& fileName) {
  return HasExtension(fileName, ".tl") ? FileFilter::TolvaFiles : FileFilter::AllFiles;
}

bool PassesFilter(const std::string& name, FileFilter filter) {
  // AllFiles lets .tl files through as well, so a step from b.txt can reach c.tl, while a step
  // from c.tl skips b.txt.
  return filter == FileFilter::AllFiles || FilterFor(name) == FileFilter::TolvaFiles;
}

std::vector<std::string> FolderFiles(const std::string& folder, FileFilter filter) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads keep an unreadable folder from throwing; an error midway ends the
  // loop with the names gathered so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (PassesFilter(name, filter)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// The folder of `path` as a name to list or compare: "." for a name without one.
std::string FolderToRead(const std::string& path) {
  const std::string folder(FolderOf(path));
  return folder.empty() ? "." : folder;
}
}  // namespace

std::vector<std::string> SequenceFiles(const std::string& current) {
  const std::string folder(FolderOf(current));
  std::vector<std::string> files;
  for (const std::string& name : FolderFiles(FolderToRead(current), FilterFor(current)))
    files.push_back(InFolder(folder, name));
  return files;
}

bool InSequence(const std::string& current, const std::string& file) {
  return PassesFilter(file, FilterFor(current)) &&
         FullPath(FolderToRead(file)) == FullPath(FolderToRead(current));
}

std::optional<FileStep> StepFile(const std::string& current, int direction) {
  if (direction == 0) return std::nullopt;
  const std::string folder(FolderOf(current));
  const std::string name(LastPartOf(current));
  const std::vector<std::string> names = FolderFiles(FolderToRead(current), FilterFor(name));
  // The name itself need not be in the list. With a.tl, c.tl, e.tl and current c.tl, upper_bound
  // gives e.tl (3 of 3), and lower_bound gives c.tl, stepped back below to a.tl (1 of 3). From a
  // vanished b.tl the neighbours are c.tl and a.tl.
  auto it = direction > 0 ? std::upper_bound(names.begin(), names.end(), name)
                          : std::lower_bound(names.begin(), names.end(), name);
  // This must come before the decrement, which is invalid at begin(). In an empty list begin()
  // equals end(), so both directions stop here.
  if (direction > 0 ? it == names.end() : it == names.begin()) return std::nullopt;
  if (direction < 0) --it;
  return FileStep{InFolder(folder, *it), static_cast<int>(it - names.begin()) + 1,
                  static_cast<int>(names.size())};
}

}  // namespace orrimap
