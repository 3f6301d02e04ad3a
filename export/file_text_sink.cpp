#include "export/file_text_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace orrimap {

FileTextSink::FileTextSink(const std::string& path)
    : name_(path), buffer_(std::make_unique<char[]>(kCapacity)) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail("create", errno);
  owned_ = true;
}

FileTextSink::FileTextSink(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), buffer_(std::make_unique<char[]>(kCapacity)) {}

FileTextSink::~FileTextSink() {
  if (fd_ < 0) return;
  if (!failed_) {
    try {
      Flush();
    } catch (const std::system_error&) {
      // Already unwinding or closing without Close(): the first failure is the one reported.
    }
  }
  if (owned_) ::close(fd_);
}

void FileTextSink::Fail(const char* action, int error) {
  failed_ = true;
  throw std::system_error(error, std::generic_category(),
                          std::string("Cannot ") + action + " the file \"" + name_ + "\"");
}

void FileTextSink::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("write", errno);
    }
    if (n == 0) Fail("write", EIO);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void FileTextSink::Write(const char* data, std::size_t size) {
  if (fd_ < 0) Fail("write", EBADF);
  if (used_ + size > kCapacity) {
    Flush();
    if (size >= kCapacity) {
      WriteAll(data, size);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, data, size);
  used_ += size;
}

void FileTextSink::Flush() {
  if (used_ == 0) return;
  std::size_t pending = used_;
  used_ = 0;  // text the system refuses is not offered again
  WriteAll(buffer_.get(), pending);
}

void FileTextSink::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (...) {
    if (owned_) ::close(fd_);
    fd_ = -1;
    throw;
  }
  int fd = fd_;
  fd_ = -1;
  // The descriptor is released whatever close() answers; it is not retried.
  if (owned_ && ::close(fd) != 0) Fail("close", errno);
}

}  // namespace orrimap
