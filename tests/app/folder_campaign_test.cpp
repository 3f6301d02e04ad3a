// The campaign Campaign opens: the current file's folder under its filter (the files the
// previous/next buttons step through), a later file joining only when it belongs there, the
// quantities by their names in the table of the moments, and as many workers as the process
// may use.
#include "app/folder_campaign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/platform.h"
#include "moments/moment_quantities.h"
#include "tests/support/temp_dir.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace orrimap {
namespace {

using test_support::TempDir;

// b.tl, a.tl, c.TL, d.dat and a folder e.tl; and sub/f.tl beneath.
class FolderCampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.tl", "a.tl", "c.TL", "d.dat"}) std::ofstream(dir_.File(name)) << "x";
    std::filesystem::create_directory(dir_.File("e.tl"));
    std::filesystem::create_directory(dir_.File("sub"));
    std::ofstream(dir_.File("sub/f.tl")) << "x";
  }
  TempDir dir_;
};

TEST_F(FolderCampaignTest, TheFilesOfTheCurrentFilesFolderUnderItsFilterSortedByName) {
  struct Case {
    const char* name;
    const char* current;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"a .tl file: the .tl files", "a.tl", {"a.tl", "b.tl", "c.TL"}},
      {"a file of another kind: every file", "d.dat", {"a.tl", "b.tl", "c.TL", "d.dat"}},
      {"a file not there (yet): its folder's all the same", "z.tl", {"a.tl", "b.tl", "c.TL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected;
    for (const std::string& f : c.files) expected.push_back(dir_.File(f));
    EXPECT_EQ(CampaignOfFolder(dir_.File(c.current), 50, 18, MomentOptions{}).files, expected);
  }
  EXPECT_TRUE(CampaignOfFolder(dir_.File("missing/a.tl"), 1, 1, MomentOptions{}).files.empty());
}

TEST_F(FolderCampaignTest, AFileLoadedLaterJoinsOnlyWhenItBelongs) {
  const FolderCampaign campaign = CampaignOfFolder(dir_.File("a.tl"), 2, 3, MomentOptions{});
  struct Case {
    const char* name;
    std::string file;
    bool holds;
  };
  const Case cases[] = {
      {"a new file of the folder", dir_.File("new.tl"), true},
      {"in any case of its extension", dir_.File("NEW.TL"), true},
      {"named by another way to the same folder", dir_.File("sub/../new.tl"), true},
      {"under another filter", dir_.File("new.dat"), false},
      {"in a folder beneath", dir_.File("sub/f.tl"), false},
      {"in another folder", "/elsewhere/new.tl", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(campaign.Holds(c.file), c.holds);
  }
}

TEST_F(FolderCampaignTest, ReadsTheSnrTheShiftAndTheWidthWithTheViewersDimensionsAndMoments) {
  MomentOptions moments;
  moments.minWidth = 5;
  moments.pointStep = 0.25;
  const FolderCampaign campaign = CampaignOfFolder(dir_.File("a.tl"), 2, 3, moments);
  std::vector<std::string_view> names;
  for (const std::size_t q : campaign.load.selection.quantities) names.push_back(kMomentQuantities[q].name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"snr", "doppler_shift", "spectral_width"}));
  EXPECT_EQ(campaign.load.nsets, 2);
  EXPECT_EQ(campaign.load.nhts, 3);
  EXPECT_EQ(campaign.load.selection.moments, moments);
  EXPECT_EQ(campaign.load.selection.rows, CampaignRows{});
  EXPECT_EQ(campaign.load.time.source, TimeSource::kModified);
}

#if defined(__linux__)
// A cluster's job runs the viewer on the cores it was given: the workers are as many, not as
// many as the machine has.
TEST_F(FolderCampaignTest, AsManyWorkersAsTheCoresTheProcessMayRunOn) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int workers = CampaignOfFolder(dir_.File("a.tl"), 2, 3, MomentOptions{}).workers;
  sched_setaffinity(0, sizeof before, &before);
  EXPECT_EQ(workers, 1);
  EXPECT_EQ(CampaignOfFolder(dir_.File("a.tl"), 2, 3, MomentOptions{}).workers, CPU_COUNT(&before));
}
#endif

}  // namespace
}  // namespace orrimap
