#pragma once
// Runs the real orrimap-cli and captures its standard output, standard error and exit status
// separately; helpers for the files the tests feed it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orrimap::cli_test {

struct CliResult {
  int exitCode = -1;  // the process's exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs ORRIMAP_CLI_PATH with `args`, standard input from /dev/null, in the folder `cwd` (the
// test's own when empty).
CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& cwd = {});

// A fresh folder, removed with its content at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The big-endian bytes of a value (3F 80 00 00 for 1.0).
void AppendBigEndian(std::vector<std::uint8_t>& bytes, float value);
// A spectrum file of `records` records, every point `fill`, with the given points changed:
// {record, point, value}, numbered from 1. An optional 128-byte header block comes first.
struct PointValue {
  int record;
  int point;
  float value;
};
std::vector<std::uint8_t> SpectrumBytes(int records, float fill, const std::vector<PointValue>& changes = {},
                                        bool header = false);

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace orrimap::cli_test
