#pragma once
// A TextSink on a POSIX file descriptor: text is gathered in a large buffer and handed to
// write(2) in big blocks. Every failure throws std::system_error carrying the system's
// reason and the file's name.
#include <cstddef>
#include <memory>
#include <string>

#include "export/text_sink.h"

namespace orrimap {

class FileTextSink final : public TextSink {
 public:
  // Writes to a descriptor the caller keeps open and closes (a SafeFileWriter's, standard
  // output); `name` is the file's name in messages.
  FileTextSink(int fd, std::string name);
  FileTextSink(const FileTextSink&) = delete;
  FileTextSink& operator=(const FileTextSink&) = delete;

  void Write(const char* data, std::size_t size) override;
  // Hands the buffered text to the system. Text not flushed is dropped with the sink: after a
  // failure the safe writer discards the file anyway.
  void Flush();

 private:
  static constexpr std::size_t kCapacity = 1 << 20;
  int fd_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace orrimap
