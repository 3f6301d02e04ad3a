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
    std::ofstream(dir_.File(name), std::ios::binary) << std::string(static_cast<std::size_t>(bytes), 'x');
    fs::last_write_time(dir_.File(name), base_ - std::chrono::seconds(age));
  }
  TempDir dir_;
  const fs::file_time_type base_ = fs::file_time_type::clock::now();
};

TEST_F(NewestFileTest, IsTheFileModifiedLastUnderTheFilter) {
  Write("a.tl", 10, 30);
  Write("c.tl", 20, 10);
  Write("b.tl", 30, 20);
  Write("z.dat", 40, 0);  // newer, but not under the .tl filter
  EXPECT_EQ(NewestFile(dir_.path().string(), FileFilter::TolvaFiles), (SeenFile{dir_.File("c.tl"), 20}));
  EXPECT_EQ(NewestFile(dir_.path().string(), FileFilter::AllFiles), (SeenFile{dir_.File("z.dat"), 40}));
}

TEST_F(NewestFileTest, OfFilesModifiedTogetherTheLastByName) {
  Write("b.tl", 1, 5);
  Write("a.tl", 2, 5);
  EXPECT_EQ(NewestFile(dir_.path().string(), FileFilter::TolvaFiles), (SeenFile{dir_.File("b.tl"), 1}));
}

TEST_F(NewestFileTest, NoneInAnEmptyOrMissingFolder) {
  Write("notes.txt", 1, 0);
  EXPECT_FALSE(NewestFile(dir_.path().string(), FileFilter::TolvaFiles).has_value());
  EXPECT_FALSE(NewestFile(dir_.File("missing"), FileFilter::AllFiles).has_value());
}

TEST(NewestFileFollower, LoadsAFileOnceItsSizeHasSettled) {
  using Ms = std::chrono::milliseconds;
  struct Look {
    int at;                        // ms after the start
    std::optional<SeenFile> seen;  // the folder's newest file then
    const char* load;              // the file to load, or nullptr
    int lookIn;                    // ms to the next look, or -1 for none
  };
  struct Case {
    const char* name;
    std::optional<SeenFile> shown;
    std::vector<Look> looks;
  };
  const SeenFile a100{"d/a.tl", 100};
  const SeenFile b0{"d/b.tl", 0};
  const SeenFile b1024{"d/b.tl", 1024};
  const SeenFile b2048{"d/b.tl", 2048};
  const Case cases[] = {
      {"the file on screen is the newest: nothing to do",
       a100,
       {{0, a100, nullptr, -1}, {5000, a100, nullptr, -1}}},
      {"an empty folder", std::nullopt, {{0, std::nullopt, nullptr, -1}}},
      {"a new file, still for the settling time, loads once",
       a100,
       {{0, b1024, nullptr, 1000},
        {400, b1024, nullptr, 600},
        {999, b1024, nullptr, 1},
        {1000, b1024, "d/b.tl", -1},
        {3000, b1024, nullptr, -1}}},
      {"a file growing in steps loads only once it stops",
       a100,
       {{0, b0, nullptr, 1000},
        {700, b1024, nullptr, 1000},
        {1400, b2048, nullptr, 1000},
        {2399, b2048, nullptr, 1},
        {2400, b2048, "d/b.tl", -1}}},
      {"a file that grows after its load loads again once settled",
       a100,
       {{0, b1024, nullptr, 1000},
        {1000, b1024, "d/b.tl", -1},
        {1500, b2048, nullptr, 1000},
        {2500, b2048, "d/b.tl", -1}}},
      {"nothing shown yet: the newest file loads once settled",
       std::nullopt,
       {{0, a100, nullptr, 1000}, {1000, a100, "d/a.tl", -1}}},
      {"a newest file that vanishes starts its settling anew when back",
       a100,
       {{0, b1024, nullptr, 1000},
        {900, std::nullopt, nullptr, -1},
        {1000, b1024, nullptr, 1000},
        {2000, b1024, "d/b.tl", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewestFileFollower follower(Ms(1000));
    follower.Start(c.shown);
    const NewestFileFollower::Clock::time_point start{};
    for (const Look& look : c.looks) {
      SCOPED_TRACE(look.at);
      const NewestFileFollower::Decision d = follower.Look(look.seen, start + Ms(look.at));
      EXPECT_EQ(d.load.value_or(""), look.load ? look.load : "");
      EXPECT_EQ(d.lookIn ? std::chrono::duration_cast<Ms>(*d.lookIn).count() : -1, look.lookIn);
    }
  }
}

}  // namespace
}  // namespace orrimap
