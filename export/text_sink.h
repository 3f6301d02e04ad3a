#pragma once
// Where the text of an export goes.
#include <cstddef>

namespace orrimap {

// Write throws std::system_error (with the system's reason) on failure.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(const char* data, std::size_t size) = 0;
};

}  // namespace orrimap
