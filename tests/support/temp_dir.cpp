#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace orrimap::test_support {
namespace {

namespace fs = std::filesystem;

// Gives the owner every right on `folder` and the folders below it, so that remove_all can
// list and empty each of them.
void MakeRemovable(const fs::path& folder) {
  std::error_code ec;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) MakeRemovable(entry.path());
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
#ifdef _WIN32
  // No mkdtemp: a random name, created only when it is new.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / (prefix + "-" + std::to_string(random()));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::system_error(EEXIST, std::generic_category(), prefix);
#else
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  MakeRemovable(path_);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace orrimap::test_support
