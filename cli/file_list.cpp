/*
 * Reads lists of file names and cuts them into shards. Both readers share one line loop, and the
 * one that takes a name adds the opening of the list and the reporting of read errors.
 */
#include "cli/file_list.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <fstream>
#include <regex>
#include <system_error>

#include "base/platform.h"

namespace orrimap::cli {

std::vector<std::string> ReadFileList(std::istream& in) {
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(std::move(line));
  }
  return names;
}

std::vector<std::string> ReadFileList(const std::string& name, std::istream& standardInput) {
  std::vector<std::string> names;
  if (name == "-") {
    names = ReadFileList(standardInput);
    // The line loop stops alike at the end of input and on a read error; only the bad bit tells
    // them apart, and without this test a truncated list would pass as whole.
    if (standardInput.bad())
      throw std::system_error(EIO, std::generic_category(),
                              "Cannot read the list of files from standard input");
    return names;
  }
  std::ifstream in(platform::PathOf(name), std::ios::binary);
  if (!in)
    throw std::system_error(errno, std::generic_category(), "Cannot open the list of files \"" + name + "\"");
  names = ReadFileList(in);
  if (in.bad())
    throw std::system_error(errno, std::generic_category(), "Cannot read the list of files \"" + name + "\"");
  return names;
}

Shard ParseShard(const std::string& text) {
  // Nine digits at most keep std::stoul from overflowing, even where unsigned long has 32 bits.
  static const std::regex pattern(R"((\d{1,9})/(\d{1,9}))");
  std::smatch m;
  Shard shard;
  if (std::regex_match(text, m, pattern)) {
    shard.k = std::stoul(m[1].str());
    shard.n = std::stoul(m[2].str());
    if (shard.k >= 1 && shard.k <= shard.n) return shard;
  }
  throw CLI::ValidationError("--shard", "'" + text + "' is not K/N with 1 <= K <= N, e.g. 3/8");
}

std::vector<std::string> KeepShard(std::vector<std::string> files, Shard shard) {
  std::size_t kept = 0;
  // For 8 files and shard 2/3, i takes 1, 4, 7 and those files move to 0, 1, 2. kept never passes
  // i, so no file is overwritten before it is moved; equal indexes are skipped to avoid a
  // self-move.
  for (std::size_t i = shard.k - 1; i < files.size(); i += shard.n, ++kept)
    if (kept != i) files[kept] = std::move(files[i]);
  files.resize(kept);
  return files;
}

}  // namespace orrimap::cli
