/*
 * Text and bytes share one route each way: WriteBytes passes its buffer to WriteText as
 * characters, and ReadBytes copies what ReadText returns, so open modes and error handling live in
 * the two text functions.
 */
#include "tests/support/whole_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orrimap::test_support {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteText(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A failed open already leaves the stream in a failed state, so the test below catches that too.
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

}  // namespace orrimap::test_support
