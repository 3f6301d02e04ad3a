#include "data/spectrum_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "data/spectrum_dataset.h"

namespace orrimap {

namespace {

std::system_error SystemError(int error, const char* what, const std::string& path) {
  return std::system_error(error, std::generic_category(), std::string(what) + " \"" + path + "\"");
}

}  // namespace

std::optional<FileLayout> LayoutOfSize(std::uint64_t size) {
  const std::uint64_t rest = size % kRecordBytes;
  if (rest != 0 && rest != kHeaderBytes) return std::nullopt;
  return FileLayout{size / kRecordBytes, rest == kHeaderBytes};
}

bool HoldsRecords(std::uint64_t size, std::uint64_t count) {
  const std::optional<FileLayout> layout = LayoutOfSize(size);
  return layout && layout->records >= count;
}

void FileHandle::Close() {
  if (fd_ >= 0) ::close(fd_);  // read-only: nothing can be lost by a failing close
  fd_ = -1;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw SystemError(errno, "Cannot examine the spectrum file", path);
}

FileHandle OpenShared(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw SystemError(errno, "Cannot open the spectrum file", path);
  return FileHandle(fd);
}

std::uint64_t FileSize(const FileHandle& file, const std::string& path) {
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0)
    throw SystemError(errno, "Cannot take the size of the spectrum file", path);
  return st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::size_t ReadBlock(const FileHandle& file, void* target, std::size_t size, const std::string& path) {
  auto* out = static_cast<unsigned char*>(target);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(file.fd(), out + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemError(errno, "Cannot read the spectrum file", path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

int ReadRecords(const FileHandle& file, SpectrumDataSet& ds, const std::string& path) {
  std::array<iovec, kMaxRecords> segments;
  const int count = ds.NRec;
  for (int r = 1; r <= count; ++r)
    segments[static_cast<std::size_t>(r - 1)] = {ds.Record(r).data(), kRecordBytes};
  int next = 0;  // first segment not yet filled
  while (next < count) {
    const int batch = std::min(count - next, IOV_MAX);
    ssize_t n = ::readv(file.fd(), &segments[static_cast<std::size_t>(next)], batch);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemError(errno, "Cannot read the spectrum file", path);
    }
    if (n == 0) break;
    // Skip the segments filled; a segment filled in part goes on where it stopped.
    auto left = static_cast<std::size_t>(n);
    while (left > 0) {
      iovec& seg = segments[static_cast<std::size_t>(next)];
      const std::size_t used = std::min(left, seg.iov_len);
      seg.iov_base = static_cast<unsigned char*>(seg.iov_base) + used;
      seg.iov_len -= used;
      left -= used;
      if (seg.iov_len == 0) ++next;
    }
  }
  return next;
}

}  // namespace orrimap
