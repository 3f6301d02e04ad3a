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
  // Creates the file, or empties an existing one, for writing.
  explicit FileTextSink(const std::string& path);
  // Writes to a descriptor the caller keeps open (standard output); never closes it.
  FileTextSink(int fd, std::string name);
  // Closes an owned descriptor that is still open. Unless a write has already failed, the
  // buffered text is written first (errors ignored), so the file keeps all text handed over
  // before whatever failure unwinds past it.
  ~FileTextSink() override;
  FileTextSink(const FileTextSink&) = delete;
  FileTextSink& operator=(const FileTextSink&) = delete;

  void Write(const char* data, std::size_t size) override;
  // Hands the buffered text to the system.
  void Flush();
  // Flush, then close an owned descriptor; a failure of either is thrown, and the
  // descriptor is released in any case.
  void Close();

 private:
  void WriteAll(const char* data, std::size_t size);
  [[noreturn]] void Fail(const char* action, int error);

  static constexpr std::size_t kCapacity = 1 << 20;
  int fd_ = -1;
  bool owned_ = false;
  bool failed_ = false;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace orrimap
