#include "base/safe_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/file_names.h"

namespace orrimap {

namespace {

// More hops than this through symbolic links is a loop, as the system itself counts them.
constexpr int kMaxLinkHops = 40;
// The temporary file's name keeps at most this much of the target's name (its end, so that the
// extension stays), well inside the 255 bytes a name may have.
constexpr std::size_t kNameKept = 200;
constexpr const char* kTemporaryPrefix = ".orrimap-";
constexpr const char* kRandomPart = "XXXXXX";

std::system_error SystemFailure(int error, const std::string& name) {
  return std::system_error(error, std::generic_category(), CannotWrite(name));
}

std::string ReadLink(const std::string& path, std::size_t sizeHint) {
  std::string text(sizeHint + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) throw SystemFailure(errno, path);
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);  // the link changed meanwhile: try again with room to spare
  }
}

// Follows symbolic links as text, one hop at a time, without making anything absolute: a
// relative link is taken from the folder of the link. Returns the first name that is no link
// (it may not exist: a link to a file yet to be written).
std::string ResolveLinks(const std::string& target) {
  std::string current = target;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    const std::string link = ReadLink(current, static_cast<std::size_t>(st.st_size));
    current = !link.empty() && link[0] == '/' ? link : std::string(FolderOf(current)) + link;
  }
  throw SystemFailure(ELOOP, target);
}

// What a file of this type is called in a refusal; nullptr for a regular file.
const char* KindOf(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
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

// Makes a completed rename last: the folder's entry is flushed too. Where the system refuses,
// the file is in place all the same, so nothing is reported.
void SyncFolder(const std::string& path) {
  const std::string folder(FolderOf(path));
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// rename(2), or with `replaceExisting` false one that fails with EEXIST when `to` exists.
int Rename(const std::string& from, const std::string& to, bool replaceExisting) {
  if (replaceExisting) return ::rename(from.c_str(), to.c_str());
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a second link fails just as well when `to` exists.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::string CannotWrite(const std::string& name) { return "Cannot write \"" + name + "\""; }

OutputExists::OutputExists(const std::string& target)
    : std::system_error(EEXIST, std::generic_category(), CannotWrite(target)), target_(target) {}

bool OutputTargetExists(const std::string& target) {
  struct stat st {};
  return !target.empty() && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void CheckOutputTarget(const std::string& target, const std::vector<std::string>& inputs,
                       WhenExists whenExists) {
  struct stat out {};
  if (::stat(target.c_str(), &out) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // to be created; the creation tells the rest
    throw SystemFailure(errno, target);
  }
  // A folder is what the system itself would report on opening it for writing.
  if (S_ISDIR(out.st_mode)) throw SystemFailure(EISDIR, target);
  if (const char* kind = KindOf(out.st_mode))
    throw OutputRefused(CannotWrite(target) + ": it is " + kind + ", not a regular file; nothing written.");
  for (const std::string& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw OutputRefused(CannotWrite(target) + ": it is the same file as the input \"" + input +
                          "\"; nothing written.");
  }
  if (whenExists == WhenExists::Refuse) throw OutputExists(target);
}

SafeFileWriter::SafeFileWriter(const std::string& target, const std::vector<std::string>& inputs,
                               WhenExists whenExists)
    : target_(target), whenExists_(whenExists) {
  if (target.empty()) throw SystemFailure(ENOENT, target);
  CheckOutputTarget(target, inputs, whenExists);
  resolved_ = ResolveLinks(target);
  // Replacing a file is writing it: a file the user may not write is kept (the folder alone
  // would allow the rename).
  if (::faccessat(AT_FDCWD, resolved_.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, resolved_.c_str(), W_OK, AT_EACCESS) != 0)
    throw SystemFailure(errno, target);
  std::string last(LastPartOf(resolved_));
  if (last.size() > kNameKept) last.erase(0, last.size() - kNameKept);
  const std::string suffix = "-" + last;
  std::string pattern = std::string(FolderOf(resolved_)) + kTemporaryPrefix + kRandomPart + suffix;
  fd_ = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd_ < 0) throw SystemFailure(errno, target);
  temporary_ = pattern;
}

SafeFileWriter::~SafeFileWriter() { Discard(); }

void SafeFileWriter::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void SafeFileWriter::Fail(int error) {
  Discard();
  throw SystemFailure(error != 0 ? error : EIO, target_);
}

void SafeFileWriter::Commit() {
  if (temporary_.empty()) throw std::logic_error("SafeFileWriter::Commit: nothing to commit");
  // A library that wrote by name may have made a new file of that name: flush what the name holds.
  struct stat written {};
  if (::stat(temporary_.c_str(), &written) != 0) Fail(errno);
  if (!S_ISREG(written.st_mode)) Fail(EINVAL);
  struct stat own {};
  if (fd_ < 0 || ::fstat(fd_, &own) != 0 || own.st_dev != written.st_dev || own.st_ino != written.st_ino) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) Fail(errno);
  }

  struct stat old {};
  const bool replacing = ::stat(resolved_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (::fchmod(fd_, replacing ? old.st_mode & 07777 : NewFileMode()) != 0) Fail(errno);
  // Only root may give a file away; anyone else's new file is theirs, as any new file is.
  if (replacing && (old.st_uid != written.st_uid || old.st_gid != written.st_gid))
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM) Fail(errno);
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) Fail(errno);

  if (Rename(temporary_, resolved_, whenExists_ == WhenExists::Replace) != 0) {
    if (errno == EEXIST && whenExists_ == WhenExists::Refuse) {
      Discard();
      throw OutputExists(target_);
    }
    Fail(errno);
  }
  temporary_.clear();
  SyncFolder(resolved_);
}

void WriteAll(int fd, const void* data, std::size_t size, const std::string& name) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, next, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemFailure(errno, name);
    }
    if (n == 0) throw SystemFailure(EIO, name);
    next += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace orrimap
