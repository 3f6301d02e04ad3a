/*
 * Takes a file's time through its steps: a rule is parsed from text, then applied to a file as its
 * modification time, its place in the order or a date found in its name, and the timed files are
 * sorted. FileTime gives seconds as a double and ExactFileTime whole seconds with nanoseconds, so
 * both are tried with the same kinds of rule. Files are written to a temporary folder where their
 * modification time matters.
 */
#include "campaign/file_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tests/support/temp_dir.h"
#include "tests/support/whole_files.h"

namespace orrimap {
namespace {

using test_support::TempDir;

// 2024-01-15 10:30:00 UTC.
constexpr double kJan15 = 1705314600;

TEST(TimeRule, ReadsTheThreeForms) {
  EXPECT_EQ(ParseTimeRule("mtime"), (TimeRule{TimeSource::kModified, {}}));
  EXPECT_EQ(ParseTimeRule("order"), (TimeRule{TimeSource::kOrder, {}}));
  EXPECT_EQ(ParseTimeRule("name:%Y%m%d_%H%M%S"), (TimeRule{TimeSource::kName, "%Y%m%d_%H%M%S"}));
}

TEST(TimeRule, RefusesWhatItCannotRead) {
  // The keywords are matched in lower case and in full, and a name rule needs a pattern. A
  // conversion that is not known (%b) or a lone % at the end is refused here, before a file name
  // is looked at.
  for (const char* text : {"", "mtim", "MTIME", "name:", "name:%Y%b", "name:%Y%", "time"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseTimeRule(text), std::invalid_argument);
  }
}

// A name that does not fit gives no value instead of an exception; it is FileTime that turns this
// into an error.
TEST(TimeInName, FindsThePatternAnywhereInTheName) {
  struct Case {
    const char* name;
    const char* file;
    const char* pattern;
    std::optional<double> time;
  };
  // kJan15 is 10:30, which is 37800 s after midnight, so a pattern with a date alone expects
  // kJan15 - 37800. In "2024_20240115" the first 2024 is followed by no month, and the search goes
  // on to the second. Digits that fit the pattern must still make a real date: 20230229 and day
  // 366 of 2023 do not.
  const Case cases[] = {
      {"at the start", "20240115_103000.tl", "%Y%m%d_%H%M%S", kJan15},
      {"inside the name", "kemro_20240115_103000_v2.tl", "%Y%m%d_%H%M%S", kJan15},
      {"two-digit year, 2000s", "k240115.1030", "%y%m%d.%H%M", kJan15},
      {"two-digit year 69 is 1969", "690101", "%y%m%d", -365.0 * 86400},
      {"day of the year", "2024-015T10:30", "%Y-%jT%H:%M", kJan15},
      {"a date alone is midnight", "x2024-01-15", "%Y-%m-%d", kJan15 - 37800},
      {"literal percent", "50%_20240115", "%%_%Y%m%d", kJan15 - 37800},
      {"leap day", "20240229", "%Y%m%d", 1709164800},
      {"a first false start is passed over", "2024_20240115", "%Y%m%d", kJan15 - 37800},
      {"no leap day in 2023", "20230229", "%Y%m%d", std::nullopt},
      {"month 13", "20241301", "%Y%m%d", std::nullopt},
      {"hour 24", "20240115_243000", "%Y%m%d_%H%M%S", std::nullopt},
      {"too few digits", "2024115_103000", "%Y%m%d_%H%M%S", std::nullopt},
      {"a letter for a digit", "2024011a_103000", "%Y%m%d_%H%M%S", std::nullopt},
      {"nothing like it", "kemro.tl", "%Y%m%d", std::nullopt},
      {"day 366 of a common year", "2023366", "%Y%j", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeInName(c.file, c.pattern), c.time);
  }
}

TEST(FileTime, FollowsTheRule) {
  TempDir dir;
  const std::string named = dir.File("run_20240115_103000.tl");
  test_support::WriteText(named, "x");
  // A modification time with a fraction of a second, set through the library.
  const auto when = std::chrono::file_clock::from_sys(
      std::chrono::sys_seconds{std::chrono::seconds{1700000000}} + std::chrono::milliseconds{250});
  // The time is set after the text is written, since writing would set it anew. A quarter of a
  // second is exact in a double, so the value read back can be compared without a wider tolerance.
  std::filesystem::last_write_time(named, when);

#if defined(_WIN32)
  // MinGW's C++ library reads a modification time to the whole second only.
  EXPECT_DOUBLE_EQ(FileTime(named, 4, ParseTimeRule("mtime")), 1700000000);
#else
  EXPECT_DOUBLE_EQ(FileTime(named, 4, ParseTimeRule("mtime")), 1700000000.25);
#endif
  // Places are given from 0 and times by order count from 1: place 4 becomes time 5.
  EXPECT_DOUBLE_EQ(FileTime(named, 4, ParseTimeRule("order")), 5);
  EXPECT_DOUBLE_EQ(FileTime(named, 4, ParseTimeRule("name:%Y%m%d_%H%M%S")), kJan15);
  // The folder's name is not searched, only the file's own.
  EXPECT_THROW(FileTime(dir.File("20240115_103000") + "/x.tl", 0, ParseTimeRule("name:%Y%m%d_%H%M%S")),
               std::runtime_error);
  try {
    FileTime(dir.File("kemro.tl"), 0, ParseTimeRule("name:%Y%m%d"));
    FAIL() << "a name without the pattern has a time";
  } catch (const std::runtime_error& e) {
    // std::system_error is itself a std::runtime_error, so the type alone would not tell a bad
    // name from a file that cannot be read. The text does: kemro.tl was never written, and still
    // the complaint is about its name.
    EXPECT_STREQ(e.what(), "the name does not hold a time of the form %Y%m%d");
  }
  EXPECT_THROW(FileTime(dir.File("missing.tl"), 0, ParseTimeRule("mtime")), std::system_error);
}

TEST(ExactFileTime, KeepsTheNanosecondsFileTimeRounds) {
  TempDir dir;
  const std::string named = dir.File("run_20240115_103000.tl");
  test_support::WriteText(named, "x");
  // Near 1.8e9 a double steps by about 2.4e-7 s and cannot hold these nine digits. ExactFileTime
  // must return them unchanged, while FileTime is only asked to come within 1e-6.
  const auto when = std::chrono::file_clock::from_sys(
      std::chrono::sys_seconds{std::chrono::seconds{1798761686}} + std::chrono::nanoseconds{123456789});
  std::filesystem::last_write_time(named, when);
#if defined(_WIN32)
  EXPECT_EQ(ExactFileTime(named, 4, ParseTimeRule("mtime")), (UtcTime{1798761686, 0}));
#else
  EXPECT_EQ(ExactFileTime(named, 4, ParseTimeRule("mtime")), (UtcTime{1798761686, 123456789}));
  EXPECT_NEAR(FileTime(named, 4, ParseTimeRule("mtime")), 1798761686.123456789, 1e-6);
#endif
  EXPECT_EQ(ExactFileTime(named, 4, ParseTimeRule("order")), (UtcTime{5, 0}));
  EXPECT_EQ(ExactFileTime(named, 4, ParseTimeRule("name:%Y%m%d_%H%M%S")), (UtcTime{1705314600, 0}));
  EXPECT_THROW(ExactFileTime(dir.File("kemro.tl"), 0, ParseTimeRule("name:%Y%m%d")), std::runtime_error);
  EXPECT_THROW(ExactFileTime(dir.File("missing.tl"), 0, ParseTimeRule("mtime")), std::system_error);
}

TEST(SortByTime, IsStableForEqualTimes) {
  // The three files at time 10 stand apart in the input and must come out in the order a1, a2, a3,
  // so that files of equal time keep the order they were given in.
  std::vector<TimedFile> files{{"c", 30}, {"a1", 10}, {"b", 20}, {"a2", 10}, {"a3", 10}};
  SortByTime(files);
  std::vector<std::string> names;
  for (const TimedFile& f : files) names.push_back(f.file);
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "a2", "a3", "b", "c"}));
}

}  // namespace
}  // namespace orrimap
