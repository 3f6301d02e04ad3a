// Following the newest file of a folder: which file is the newest, and when it has settled
// enough to load.
#include "app/newest_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

class NewestFileTest : public ::testing::Test {
 protected:
  // A file of `bytes` bytes modified `age` seconds before a fixed moment.
  void Write(const char* name, int bytes, int age) {
    // The temporary stream closes at the end of this statement. The time has to be set after that,
    // since a later write would replace it with the present.
    std::ofstream(dir_.File(name), std::ios::binary) << std::string(static_cast<std::size_t>(bytes), 'x');
    fs::last_write_time(dir_.File(name), base_ - std::chrono::seconds(age));
  }
  TempDir dir_;
  // Taken once per test, so that ages can be compared exactly and equal ages give equal times.
  const fs::file_time_type base_ = fs::file_time_type::clock::now();
};

// c.tl is neither the last name, the largest .tl file nor the last one written, so only its
// modification time, 10 seconds back, can select it.
TEST_F(NewestFileTest, IsTheFileModifiedLastUnderTheFilter) {
  Write("a.tl", 10, 30);
  Write("c.tl", 20, 10);
  Write("b.tl", 30, 20);
  Write("z.dat", 40, 0);  // newer, but not under the .tl filter
  EXPECT_EQ(NewestFile(dir_.path().string(), FileFilter::TolvaFiles), (SeenFile{dir_.File("c.tl"), 20}));
  EXPECT_EQ(NewestFile(dir_.path().string(), FileFilter::AllFiles), (SeenFile{dir_.File("z.dat"), 40}));
}

// b.tl is created first and is the smaller file, so neither creation order nor size can decide the
// tie.
TEST_F(NewestFileTest, OfFilesModifiedTogetherTheLastByName) {
  Write("b.tl", 1, 5);
  Write("a.tl", 2, 5);
  EXPECT_EQ(NewestFile(dir_.path().string(), FileFilter::TolvaFiles), (SeenFile{dir_.File("b.tl"), 1}));
}

TEST_F(NewestFileTest, NoneInAnEmptyOrMissingFolder) {
  // The folder is empty only as seen through the filter: notes.txt exists but is no .tl file.
  Write("notes.txt", 1, 0);
  EXPECT_FALSE(NewestFile(dir_.path().string(), FileFilter::TolvaFiles).has_value());
  EXPECT_FALSE(NewestFile(dir_.File("missing"), FileFilter::AllFiles).has_value());
}

// The follower is given the folder's newest file and the time at each look, so the test needs no
// real files and no sleeping. Each look depends on the earlier ones of its case.
TEST(NewestFileFollower, LoadsAFileOnceItsSizeHasSettledAndItHoldsTheRecords) {
  using Ms = std::chrono::milliseconds;
  using Waiting = NewestFileFollower::Waiting;
  struct Look {
    int at;                          // ms after the start
    std::optional<SeenFile> seen;    // the folder's newest file then
    const char* load;                // the file to load, or nullptr
    int lookIn;                      // ms to the next look, or -1 for none
    std::optional<Waiting> waiting;  // a settled file still being written
  };
  struct Case {
    const char* name;
    std::optional<SeenFile> shown;
    // The number of whole records wanted before a settled file loads: 20 in the file satisfy 10,
    // while 10 of 20 give a Waiting.
    int records;  // NSET x NHTS
    std::vector<Look> looks;
  };
  // Bytes in a record. A size of 10 * kRec + 500 is thus ten whole records and a part of the next,
  // which Waiting reports as 10 and true.
  constexpr std::uintmax_t kRec = 1024;
  const std::nullopt_t none = std::nullopt;
  const SeenFile a{"d/a.tl", 2 * kRec};
  const SeenFile b0{"d/b.tl", 0};
  const SeenFile b1{"d/b.tl", kRec};
  const SeenFile b2{"d/b.tl", 2 * kRec};
  const SeenFile bHalf{"d/b.tl", 10 * kRec};  // 10 of 20 records
  const SeenFile b20{"d/b.tl", 20 * kRec};
  const SeenFile c20{"d/c.tl", 20 * kRec};
  // A file has to keep its size for 1000 ms. First seen at 0, it has 600 ms left at 400 and loads
  // at 1000. A changed size starts the count again: growth seen at 1400 moves the load to 2400.
  // Vanishing does so too, even if the file returns with the same size: back at 1000, it loads at
  // 2000. A settled file that is incomplete sets no next look, and its next change of size starts
  // a new count. Enough records do not suffice if the size ends inside one: 20 * kRec + 1 is
  // waited for.
  const Case cases[] = {
      {"the file on screen is the newest: nothing to do",
       a,
       2,
       {{0, a, nullptr, -1, none}, {5000, a, nullptr, -1, none}}},
      {"an empty folder", none, 2, {{0, none, nullptr, -1, none}}},
      {"a new file, still for the settling time, loads once",
       a,
       1,
       {{0, b1, nullptr, 1000, none},
        {400, b1, nullptr, 600, none},
        {999, b1, nullptr, 1, none},
        {1000, b1, "d/b.tl", -1, none},
        {3000, b1, nullptr, -1, none}}},
      {"a file growing in steps loads only once it stops",
       a,
       2,
       {{0, b0, nullptr, 1000, none},
        {700, b1, nullptr, 1000, none},
        {1400, b2, nullptr, 1000, none},
        {2399, b2, nullptr, 1, none},
        {2400, b2, "d/b.tl", -1, none}}},
      {"a file that grows after its load loads again once settled",
       a,
       1,
       {{0, b1, nullptr, 1000, none},
        {1000, b1, "d/b.tl", -1, none},
        {1500, b2, nullptr, 1000, none},
        {2500, b2, "d/b.tl", -1, none}}},
      {"nothing shown yet: the newest file loads once settled",
       none,
       2,
       {{0, a, nullptr, 1000, none}, {1000, a, "d/a.tl", -1, none}}},
      {"a newest file that vanishes starts its settling anew when back",
       a,
       1,
       {{0, b1, nullptr, 1000, none},
        {900, none, nullptr, -1, none},
        {1000, b1, nullptr, 1000, none},
        {2000, b1, "d/b.tl", -1, none}}},
      {"a writer pausing longer than the settling time: waited for, loaded once complete",
       a,
       20,
       {{0, bHalf, nullptr, 1000, none},
        {1000, bHalf, nullptr, -1, Waiting{"d/b.tl", 10, false}},
        {1600, b20, nullptr, 1000, none},
        {2600, b20, "d/b.tl", -1, none}}},
      {"a pause inside a record",
       a,
       20,
       {{0, SeenFile{"d/b.tl", 10 * kRec + 500}, nullptr, 1000, none},
        {1000, SeenFile{"d/b.tl", 10 * kRec + 500}, nullptr, -1, Waiting{"d/b.tl", 10, true}}}},
      {"the file on screen grows by part of a record: waited for, not loaded",
       b20,
       20,
       {{0, SeenFile{"d/b.tl", 20 * kRec + 1}, nullptr, 1000, none},
        {1000, SeenFile{"d/b.tl", 20 * kRec + 1}, nullptr, -1, Waiting{"d/b.tl", 20, true}}}},
      {"a file that stays incomplete is passed over for a newer one",
       a,
       20,
       {{0, bHalf, nullptr, 1000, none},
        {1000, bHalf, nullptr, -1, Waiting{"d/b.tl", 10, false}},
        {5000, c20, nullptr, 1000, none},
        {6000, c20, "d/c.tl", -1, none}}},
      {"more records than a load reads: loaded",
       a,
       10,
       {{0, b20, nullptr, 1000, none}, {1000, b20, "d/b.tl", -1, none}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new follower for each case keeps state from leaking between cases, while the looks within
    // a case share one and have to run in time order.
    NewestFileFollower follower(Ms(1000));
    follower.Start(c.shown);
    // The clock's epoch serves as the start, since only the differences between looks matter.
    const NewestFileFollower::Clock::time_point start{};
    for (const Look& look : c.looks) {
      SCOPED_TRACE(look.at);
      const NewestFileFollower::Decision d =
          follower.Look(look.seen, start + Ms(look.at), static_cast<std::uint64_t>(c.records));
      // An absent load and an expected nullptr both become "", so one comparison covers loading
      // and not loading.
      EXPECT_EQ(d.load.value_or(""), look.load ? look.load : "");
      // The comparison is exact to the millisecond, and an absent next look counts as -1.
      EXPECT_EQ(d.lookIn ? std::chrono::duration_cast<Ms>(*d.lookIn).count() : -1, look.lookIn);
      EXPECT_EQ(d.waiting, look.waiting);
    }
  }
}

}  // namespace
}  // namespace orrimap
