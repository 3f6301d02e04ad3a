// The file list of a batch: names read from a list, and the shards of a job array.
#include "cli/file_list.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <set>
#include <sstream>

namespace orrimap::cli {
namespace {

// The \r of a Windows line end is dropped with the \n, but blanks around a name are part of it and
// stay. The last name counts although no line end follows it.
TEST(FileList, OneNameALineWithoutLineEndsOrEmptyLines) {
  std::istringstream in("a.tl\r\n\n b c.tl \nlast.tl");
  EXPECT_EQ(ReadFileList(in), (std::vector<std::string>{"a.tl", " b c.tl ", "last.tl"}));
}

TEST(FileList, AListThatCannotBeOpenedGivesTheSystemsReason) {
  // The two-argument form wants a stream for the standard input, though a real path is to be
  // opened here.
  std::istringstream unused;
  try {
    ReadFileList("/no/such/list.txt", unused);
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    // The code is compared with a portable condition, so the test does not depend on the wording
    // of the system's message.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find("/no/such/list.txt"), std::string::npos) << e.what();
  }
}

TEST(FileList, DashReadsTheStandardInputGiven) {
  std::istringstream in("x.tl\ny.tl\n");
  EXPECT_EQ(ReadFileList("-", in), (std::vector<std::string>{"x.tl", "y.tl"}));
}

TEST(Shard, ParseAcceptsOnlyKOfNWithKWithinN) {
  struct Case {
    const char* text;
    bool valid;
    std::size_t k, n;
  };
  // Both numbers count from 1, so 0/8 and 1/0 are refused, and so is 9/8, where K is above N.
  // Nothing may stand before, after or in place of a number. In the last case 1 is within N, but N
  // does not fit in 32 bits and is refused all the same.
  const Case cases[] = {
      {"1/1", true, 1, 1},           {"3/8", true, 3, 8},   {"8/8", true, 8, 8},   {"0/8", false, 0, 0},
      {"9/8", false, 0, 0},          {"1/0", false, 0, 0},  {"3", false, 0, 0},    {"3/", false, 0, 0},
      {"-1/3", false, 0, 0},         {"1/3x", false, 0, 0}, {" 1/3", false, 0, 0}, {"", false, 0, 0},
      {"1/9999999999", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.valid) {
      const Shard s = ParseShard(c.text);
      EXPECT_EQ(s.k, c.k);
      EXPECT_EQ(s.n, c.n);
    } else {
      EXPECT_THROW(ParseShard(c.text), CLI::ValidationError);
    }
  }
}

TEST(Shard, KeepsPositionsKPlusMultiplesOfN) {
  const std::vector<std::string> files{"a", "b", "c", "d", "e", "f", "g"};
  // Positions count from 1: shard 1 of 3 takes positions 1, 4 and 7, which are a, d and g.
  EXPECT_EQ(KeepShard(files, {1, 3}), (std::vector<std::string>{"a", "d", "g"}));
  EXPECT_EQ(KeepShard(files, {2, 3}), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(KeepShard(files, {3, 3}), (std::vector<std::string>{"c", "f"}));
  EXPECT_EQ(KeepShard(files, {1, 1}), files);
  // Shard 8 would start at position 8 of seven files. An empty part is a valid result, not an
  // error.
  EXPECT_TRUE(KeepShard(files, {8, 9}).empty());
}

TEST(Shard, PartsAreDisjointCompleteAndWithinOneFileOfEachOtherInSize) {
  for (std::size_t count : {0u, 1u, 5u, 12u, 1000u}) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < count; ++i) files.push_back("f" + std::to_string(i));
    for (std::size_t n : {1u, 2u, 3u, 7u, 13u}) {
      SCOPED_TRACE(std::to_string(count) + " files in " + std::to_string(n) + " parts");
      // A multiset keeps duplicates, so a file handed to two shards makes the comparison below
      // fail; a plain set would hide it.
      std::multiset<std::string> seen;
      std::size_t smallest = count, largest = 0;
      for (std::size_t k = 1; k <= n; ++k) {
        const std::vector<std::string> part = KeepShard(files, {k, n});
        seen.insert(part.begin(), part.end());
        smallest = std::min(smallest, part.size());
        largest = std::max(largest, part.size());
      }
      EXPECT_EQ(seen, std::multiset<std::string>(files.begin(), files.end()));
      // With 12 files in 7 parts, shards 1 to 5 get two files and shards 6 and 7 get one. The loop
      // runs at least once, so largest is not below smallest and the unsigned difference cannot
      // wrap.
      EXPECT_LE(largest - smallest, 1u);
    }
  }
}

}  // namespace
}  // namespace orrimap::cli
