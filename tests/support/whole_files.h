#pragma once
// Plain files written and read back whole.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orrimap::test_support {

// Whole files, replaced when they exist; a failure to write throws std::runtime_error.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, std::string_view text);
// Everything in the file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace orrimap::test_support
