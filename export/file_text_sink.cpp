/*
 * Gathers export text in a 1 MiB buffer and passes it on when the next piece does not fit or on
 * Flush.
 */
#include "export/file_text_sink.h"

#include <cstring>

#include "base/safe_file.h"

namespace orrimap {

FileTextSink::FileTextSink(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), buffer_(std::make_unique<char[]>(kCapacity)) {}

void FileTextSink::Write(const char* data, std::size_t size) {
  if (used_ + size > kCapacity) {
    Flush();
    // A block this large gains nothing from being copied first.
    if (size >= kCapacity) {
      WriteAll(fd_, data, size, name_);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, data, size);
  used_ += size;
}

void FileTextSink::Flush() {
  if (used_ == 0) return;
  const std::size_t pending = used_;
  used_ = 0;  // text the system refuses is not offered again
  WriteAll(fd_, buffer_.get(), pending, name_);
}

}  // namespace orrimap
