// Previous and next file in a folder: the files the file dialog would list, sorted by name.
#include "app/file_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::TempDir;

// b.tl, a.tl, c.TL, d.dat, notes.txt and a folder e.tl, created out of order.
class FolderOfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"c.TL", "notes.txt", "a.tl", "d.dat", "b.tl"})
      std::ofstream(dir_.File(name)) << "x";
    // The folder's name ends in .tl as well, so a listing that took in folders would show four
    // names under that filter instead of three.
    std::filesystem::create_directory(dir_.File("e.tl"));
  }
  TempDir dir_;
};

TEST_F(FolderOfFiles, ListsTheFilesUnderTheFilterSortedByName) {
  EXPECT_EQ(FolderFiles(dir_.path().string(), FileFilter::TolvaFiles),
            (std::vector<std::string>{"a.tl", "b.tl", "c.TL"}));
  EXPECT_EQ(FolderFiles(dir_.path().string(), FileFilter::AllFiles),
            (std::vector<std::string>{"a.tl", "b.tl", "c.TL", "d.dat", "notes.txt"}));
  // A missing folder gives an empty list and no exception.
  EXPECT_TRUE(FolderFiles(dir_.File("missing"), FileFilter::AllFiles).empty());
}

TEST_F(FolderOfFiles, StepsToTheNeighbourUnderTheCurrentFilesFilter) {
  struct Case {
    const char* name;
    const char* current;
    int direction;
    const char* expected;  // nullptr: no step
    int number, count;
  };
  // The name b0.tl is not in the folder. It sorts after b.tl, because '.' comes before '0', and
  // before c.TL, so the steps lead to places 3 and 2.
  const Case cases[] = {
      {"next of the first", "a.tl", +1, "b.tl", 2, 3},
      {"previous of the first", "a.tl", -1, nullptr, 0, 0},
      {"previous of the last", "c.TL", -1, "b.tl", 2, 3},
      {"next of the last .tl file: other files are not under its filter", "c.TL", +1, nullptr, 0, 0},
      {"a vanished file steps from where its name sorts (next)", "b0.tl", +1, "c.TL", 3, 3},
      {"a vanished file steps from where its name sorts (previous)", "b0.tl", -1, "b.tl", 2, 3},
      {"a file of another kind steps through all files", "d.dat", +1, "notes.txt", 5, 5},
      {"and back into the .tl files", "d.dat", -1, "c.TL", 3, 5},
      {"last of all files", "notes.txt", +1, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<FileStep> step = StepFile(dir_.File(c.current), c.direction);
    // Where no step is expected, the zeros in number and count are only placeholders and are not
    // compared.
    if (!c.expected) {
      EXPECT_FALSE(step.has_value());
      continue;
    }
    // This has to be an ASSERT: the lines below dereference step.
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->path, dir_.File(c.expected));
    EXPECT_EQ(step->number, c.number);
    EXPECT_EQ(step->count, c.count);
  }
}

TEST_F(FolderOfFiles, NoStepInAFolderThatIsGone) {
  EXPECT_FALSE(StepFile(dir_.File("missing/a.tl"), +1).has_value());
  // Direction 0 gives no step even though a.tl exists.
  EXPECT_FALSE(StepFile(dir_.File("a.tl"), 0).has_value());
}

TEST(FileFilter, TolvaFilesAreNamedDotTlInAnyCase) {
  struct Case {
    const char* name;
    FileFilter filter;
  };
  // Only the ending decides: x.tl.bak has .tl in the middle and tl has no dot, so both fall under
  // AllFiles. Paths with either kind of slash are accepted.
  const Case cases[] = {{"x.tl", FileFilter::TolvaFiles},   {"/d/X.TL", FileFilter::TolvaFiles},
                        {"x.tl.bak", FileFilter::AllFiles}, {"x.tla", FileFilter::AllFiles},
                        {"tl", FileFilter::AllFiles},       {"e:\\tolva\\kemro.tl", FileFilter::TolvaFiles}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FilterFor(c.name), c.filter);
  }
}

}  // namespace
}  // namespace orrimap
