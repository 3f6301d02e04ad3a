// The operating system's side of base/platform.h on Linux (and POSIX systems like it).
#include <fcntl.h>
#include <limits.h>
#include <malloc.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "base/file_names.h"
#include "base/platform.h"

namespace orrimap::platform {

namespace {

// More hops than this through symbolic links is a loop, as the system itself counts them.
constexpr int kMaxLinkHops = 40;

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

void FactsOf(const struct stat& st, FileFacts& facts) {
  facts.kind = KindOf(st.st_mode);
  facts.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  facts.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

int ReadLink(const std::string& path, std::size_t sizeHint, std::string& text) {
  text.assign(sizeHint + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return 0;
    }
    text.resize(text.size() * 2);  // the link changed meanwhile: try again with room to spare
  }
}

// The mode a new file gets from open(2) with 0666: the umask taken away. Read from the
// process's status where the system tells it, so that the umask is never changed, not even
// for a moment (another thread may be creating a file).
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int Examine(const std::string& path, FileFacts& facts) {
  facts = {};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  FactsOf(st, facts);
  return 0;
}

int ExamineOpen(int fd, FileFacts& facts) {
  facts = {};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  FactsOf(st, facts);
  return 0;
}

std::filesystem::path PathOf(const std::string& name) { return std::filesystem::path(name); }

std::string TextOf(const std::filesystem::path& path) { return path.string(); }

int OpenForReading(const std::string& path, int& fd) {
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

int Close(int fd) { return ::close(fd) != 0 && errno != EINTR ? errno : 0; }

long long ReadSome(int fd, void* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0) return n;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

int ReadSegments(int fd, std::span<Segment> segments, int& error) {
  const int count = static_cast<int>(segments.size());
  int next = 0;  // first segment not yet filled
  std::array<iovec, IOV_MAX> batch;
  while (next < count) {
    const int n = std::min(count - next, IOV_MAX);
    for (int i = 0; i < n; ++i) {
      const Segment& s = segments[static_cast<std::size_t>(next + i)];
      batch[static_cast<std::size_t>(i)] = {s.data, s.size};
    }
    const ssize_t got = ::readv(fd, batch.data(), n);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return -1;
    }
    if (got == 0) break;
    // Skip the segments filled; a segment filled in part goes on where it stopped.
    auto left = static_cast<std::size_t>(got);
    while (left > 0) {
      Segment& seg = segments[static_cast<std::size_t>(next)];
      const std::size_t used = std::min(left, seg.size);
      seg.data = static_cast<unsigned char*>(seg.data) + used;
      seg.size -= used;
      left -= used;
      if (seg.size == 0) ++next;
    }
  }
  return next;
}

void* TakeZeroedPages(std::size_t bytes) {
  // Zeroed and mapped in by the system in one step.
  void* pages =
      ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void GiveBackPages(void* pages, std::size_t bytes) { ::munmap(pages, bytes); }

int ResolveLinks(const std::string& target, std::string& resolved) {
  resolved = target;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    std::string link;
    if (const int error = ReadLink(resolved, static_cast<std::size_t>(st.st_size), link)) return error;
    resolved = !link.empty() && link[0] == '/' ? link : std::string(FolderOf(resolved)) + link;
  }
  return ELOOP;
}

int CheckMayReplace(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return errno;
  return 0;
}

int CreateTemporary(std::string& pattern, std::size_t suffixLength, int& fd) {
  fd = ::mkostemps(pattern.data(), static_cast<int>(suffixLength), O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

int OpenToFlush(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  return fd < 0 ? errno : 0;
}

int KeepAttributesOf(int fd, const std::string& target) {
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (::fchmod(fd, replacing ? old.st_mode & 07777 : NewFileMode()) != 0) return errno;
  if (!replacing) return 0;
  struct stat own {};
  if (::fstat(fd, &own) != 0) return errno;
  // Only root may give a file away; anyone else's new file is theirs, as any new file is.
  if (old.st_uid != own.st_uid || old.st_gid != own.st_gid)
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return errno;
  return 0;
}

int FlushToDisk(int fd) { return ::fsync(fd) != 0 ? errno : 0; }

long long WriteSome(int fd, const void* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t n = ::write(fd, data, size);
    if (n >= 0) return n;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

int PutInPlace(const std::string& from, const std::string& to, bool replaceExisting) {
  if (replaceExisting) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a second link fails just as well when `to` exists.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

void SyncFolderOf(const std::string& path) {
  const std::string folder(FolderOf(path));
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

int TerminalColumns(int fd) {
  winsize size{};
  return ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseBinaryStandardStreams() {}

std::string RunningExecutable() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

int RunProgram(const std::string& path, const std::vector<std::string>& args, int& status) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  static_cast<void>(status);  // set only by the program this process became
  return errno;
}

std::string ReadAt(int fd, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  const ssize_t n = ::pread(fd, bytes.data(), size, static_cast<off_t>(offset));
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

namespace heap {

// More than the default picture's buffers take (about 25 MB), and below malloc's largest
// threshold for taking a block from the system directly, so that it comes from the heap.
constexpr std::size_t kArenaBytes = 30u << 20;
constexpr int kMmapThreshold = 32 << 20;
constexpr int kTrimThreshold = 64 << 20;
constexpr std::uintptr_t kHugePage = 2u << 20;

// Kept for good and never written: it takes address space only.
void* heldBelowHugePages = nullptr;

}  // namespace heap

void PrepareHeapForLargeBuffers() {
  using namespace heap;
  // Blocks up to the threshold come from the heap, and what is freed stays there for the next.
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  // The heap grows by the arena in one step: the block is carved from its top, and malloc
  // writes only next to the block's two ends. Volatile, so that the pair is not optimised away.
  char* volatile arena = static_cast<char*>(std::malloc(kArenaBytes));
  if (arena == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(arena);
  // Huge pages where nothing has been written yet: a 2 MB range with a page written before the
  // advice keeps small pages, one fault each.
  const std::uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = (start + kArenaBytes) & ~(kHugePage - 1);
  std::free(arena);
  if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return;
  // The heap's free top starts 16 bytes (one block header) below `start`: a block reaching up
  // to `from` puts the next buffers on huge pages. Should malloc place it elsewhere, only the
  // first buffers take small pages.
  heldBelowHugePages = std::malloc(from - start + 8);
}

}  // namespace orrimap::platform
