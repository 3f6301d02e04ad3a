// The recent files list: newest first, one entry a path, ten at most.
#include "app/recent_files.h"

#include <gtest/gtest.h>

namespace orrimap {
namespace {

// Builds f1 to fn with f1 at the head, so f1 is the newest and fn the oldest. NSET is i and NHTS
// is 1, which keeps the entries usable up to n = 50.
std::vector<RecentFile> Numbered(int n) {
  std::vector<RecentFile> list;
  for (int i = 1; i <= n; ++i) list.push_back({"f" + std::to_string(i), i, 1});
  return list;
}

TEST(RecentFiles, ALoadedFileGoesToTheHead) {
  struct Case {
    const char* name;
    std::vector<RecentFile> before;
    RecentFile loaded;
    std::vector<RecentFile> after;
  };
  // Loading b into a, b, c takes out its old entry and puts the new one in front, while a and c
  // keep their order. The dimensions 7 and 8 replace the stored 3 and 4.
  const std::vector<Case> cases = {
      {"into an empty list", {}, {"a", 15, 15}, {{"a", 15, 15}}},
      {"a new file", {{"a", 1, 2}}, {"b", 3, 4}, {{"b", 3, 4}, {"a", 1, 2}}},
      {"a listed file moves up with its new dimensions",
       {{"a", 1, 2}, {"b", 3, 4}, {"c", 5, 6}},
       {"b", 7, 8},
       {{"b", 7, 8}, {"a", 1, 2}, {"c", 5, 6}}},
      {"the head again", {{"a", 1, 2}, {"b", 3, 4}}, {"a", 1, 2}, {{"a", 1, 2}, {"b", 3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithRecentFile(c.before, c.loaded), c.after);
  }
}

TEST(RecentFiles, TheEleventhFileDropsTheOldest) {
  // Nine entries and one more just fill the list. The next one pushes out f9, leaving newer, new
  // and f1 to f8.
  std::vector<RecentFile> list = WithRecentFile(Numbered(9), {"new", 1, 1});
  EXPECT_EQ(list.size(), 10u);
  list = WithRecentFile(list, {"newer", 1, 1});
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front().path, "newer");
  EXPECT_EQ(list.back().path, "f8");
}

TEST(RecentFiles, OnlyUsableEntriesAreReadBack) {
  struct Case {
    const char* name;
    std::vector<RecentFile> stored;
    std::vector<RecentFile> usable;
  };
  // Both dimensions have to lie in 1 to 50: 50 is kept, 0 and 51 are dropped. The list runs from
  // newest to oldest, so of two equal paths the first stays.
  const Case cases[] = {
      {"all usable", {{"a", 1, 50}, {"b", 50, 1}}, {{"a", 1, 50}, {"b", 50, 1}}},
      {"no path", {{"", 1, 1}, {"b", 2, 2}}, {{"b", 2, 2}}},
      {"NSET 0 and NHTS 51", {{"a", 0, 1}, {"b", 1, 51}, {"c", 1, 1}}, {{"c", 1, 1}}},
      {"a path twice keeps the newer", {{"a", 1, 1}, {"a", 2, 2}}, {{"a", 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UsableRecentFiles(c.stored), c.usable);
  }
  // All twelve entries are usable, so only the limit of ten shortens the list, and it cuts at the
  // old end.
  EXPECT_EQ(UsableRecentFiles(Numbered(12)), Numbered(10));
}

}  // namespace
}  // namespace orrimap
