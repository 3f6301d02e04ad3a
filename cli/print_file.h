#pragma once
// The file -o names for a command that prints (moments): what would have gone to standard output
// goes into it instead, through the safe writer (base/safe_file.h), so that the file holds the
// whole output once the command commits it, and keeps what it held otherwise.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/safe_file.h"

namespace orrimap::cli {

class PrintFile {
 public:
  PrintFile();
  ~PrintFile();
  PrintFile(const PrintFile&) = delete;
  PrintFile& operator=(const PrintFile&) = delete;

  // Opens the file as SafeFileWriter(target, inputs, whenExists) does, and throws as it throws
  // (an output that is one of the inputs, a device, an existing file left alone).
  void Open(const std::string& target, const std::vector<std::string>& inputs, WhenExists whenExists);
  bool IsOpen() const { return writer_.has_value(); }

  // What is printed to it, in large blocks. A write the system refuses is not thrown here (the
  // stream is marked bad and takes nothing more): Commit throws it.
  std::ostream& Stream() { return stream_; }

  // Writes what is left and puts the file in place (SafeFileWriter::Commit). Throws
  // std::system_error ("Cannot write "OUT": <reason>") for the first write that failed, or for
  // the commit; the target is then as it was.
  void Commit();

 private:
  class Buffer;
  std::optional<SafeFileWriter> writer_;
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

}  // namespace orrimap::cli
