#pragma once
// A folder of its own for a test or a benchmark, under the system's temporary folder.
#include <filesystem>
#include <string>

namespace orrimap::test_support {

// Created empty with a fresh name starting with `prefix`; removed with everything in it when
// the object goes, also what a test made unreadable or unwritable on the way.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "orrimap-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The full name of `name` in the folder, as the file name field would hold it.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace orrimap::test_support
