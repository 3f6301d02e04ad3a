#include "app/file_sequence.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace orrimap {

namespace fs = std::filesystem;

FileFilter FilterFor(const std::string& fileName) {
  const std::string ext = fs::path(fileName).extension().string();
  const bool tolva = ext.size() == 3 && ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 't' &&
                     std::tolower(static_cast<unsigned char>(ext[2])) == 'l';
  return tolva ? FileFilter::TolvaFiles : FileFilter::AllFiles;
}

std::vector<std::string> FolderFiles(const std::string& folder, FileFilter filter) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (filter == FileFilter::AllFiles || FilterFor(name) == FileFilter::TolvaFiles) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FileStep> StepFile(const std::string& current, int direction) {
  if (direction == 0) return std::nullopt;
  const fs::path path(current);
  const fs::path folder = path.parent_path();
  const std::string name = path.filename().string();
  const std::vector<std::string> names = FolderFiles(folder.empty() ? "." : folder.string(), FilterFor(name));
  auto it = direction > 0 ? std::upper_bound(names.begin(), names.end(), name)
                          : std::lower_bound(names.begin(), names.end(), name);
  if (direction > 0 ? it == names.end() : it == names.begin()) return std::nullopt;
  if (direction < 0) --it;
  return FileStep{(folder / *it).string(), static_cast<int>(it - names.begin()) + 1, static_cast<int>(names.size())};
}

}  // namespace orrimap
