/*
 * Builds awkward write destinations with raw system calls and puts the process back as it was
 * afterwards. FullDisk tries a tmpfs mount and otherwise lowers the file-size limit; which one
 * took hold steers both Fill() and the destructor. DeepWorkingFolder goes down and climbs back by
 * relative steps. Limit, signal handler and current folder belong to the whole process, so other
 * threads feel these changes too.
 */
#include "tests/support/write_targets.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace orrimap::test_support {
namespace {

namespace fs = std::filesystem;

// Takes the error code from errno, so callers come here straight after the failing call or, like
// MakeSocket, set errno again first.
[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Each step of a deep folder: a long name, well inside the 255 bytes a name may have.
const std::string kDeepStep(250, 'd');
constexpr const char* kFiller = ".filler";

// Removes the files of the current folder (no subfolders are expected there).
void EmptyCurrentFolder() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : names) ::unlink(name.c_str());
}

}  // namespace

FullDisk::FullDisk() {
  std::string pattern = (fs::temp_directory_path() / "orrimap-full-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail(pattern);
  path_ = pattern;
  // A refused mount is no error here: mounted_ stays false and Fill() uses the file-size limit.
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0777") == 0;
}

FullDisk::~FullDisk() {
  if (limited_) {
    rlimit saved{savedLimit_, savedLimit_};
    rlimit current{};
    ::getrlimit(RLIMIT_FSIZE, &current);
    // Fill() lowered the soft limit only, so the hard one is kept as it stands now.
    saved.rlim_max = current.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler_);
  }
  if (mounted_) {
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  } else {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
}

void FullDisk::Fill() {
  if (mounted_) {
    const int fd = ::open((path_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("filler");
    const std::vector<char> block(4096, 'f');
    // Whole pages first, then single bytes into whatever is left of the last one.
    for (std::size_t size : {block.size(), std::size_t(1)})
      while (::write(fd, block.data(), size) > 0) {
      }
    ::close(fd);
    return;
  }
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) Fail("getrlimit");
  savedLimit_ = limit.rlim_cur;
  // Ignored before the limit drops, because the default action of SIGXFSZ ends the process instead
  // of letting the write fail.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = 0;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) Fail("setrlimit");
  limited_ = true;
}

std::set<std::string> FullDisk::Entries() const {
  std::set<std::string> names = FolderEntries(path_);
  names.erase(kFiller);
  return names;
}

DeepWorkingFolder::DeepWorkingFolder(const fs::path& base) {
  savedCwd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (savedCwd_ < 0) Fail("the current folder");
  if (::chdir(base.c_str()) != 0) Fail(base.string());
  depth_ = fs::absolute(base).string().size();
  // One step more than PATH_MAX needs, so even the parent's name has at least 4096 bytes. A base
  // of 6 bytes takes 18 steps of 251 and ends at 4524.
  while (depth_ <= 4096 + kDeepStep.size()) {
    if (::mkdir(kDeepStep.c_str(), 0700) != 0 || ::chdir(kDeepStep.c_str()) != 0) Fail("deep folder");
    ++levels_;
    depth_ += 1 + kDeepStep.size();
  }
}

// Needs the deepest folder to be current still. Each turn moves up and removes the folder just
// left, which rmdir does only when it is empty.
DeepWorkingFolder::~DeepWorkingFolder() {
  EmptyCurrentFolder();
  for (int i = 0; i < levels_; ++i) {
    if (::chdir("..") != 0) break;
    ::rmdir(kDeepStep.c_str());
  }
  if (::fchdir(savedCwd_) != 0) std::perror("back to the former current folder");
  ::close(savedCwd_);
}

void MakeFifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) Fail(path.string());
}

int MakeSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The name must leave room for its final zero byte, which the strcpy below also writes.
  if (path.string().size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    Fail(path.string());
  }
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
    // close() may change errno, so the cause is kept for Fail.
    const int error = errno;
    ::close(fd);
    errno = error;
    Fail(path.string());
  }
  return fd;
}

std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

}  // namespace orrimap::test_support
