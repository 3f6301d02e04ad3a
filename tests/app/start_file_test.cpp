// The start file: the installed sample found from the executable's folder, or the build's sample
// when the executable runs from the build tree.
#include "app/start_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/spectrum_fixture.h"

namespace orrimap {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(StartFile, TheInstalledSampleElseTheBuildsOwnFromItsBuildTree) {
  // In one folder: an installation under usr/, a build tree build/ with an installation staged
  // inside it under build/stage/, a folder build-old/ beside the build tree, and a link to it.
  TempDir dir;
  const fs::path root = dir.path();
  for (const char* prefix : {"usr", "build/stage"}) {
    fs::create_directories(root / prefix / "bin");
    fs::create_directories(root / prefix / "share/orrimap/samples");
    std::ofstream(root / prefix / kInstalledSample) << "x";
  }
  for (const char* folder : {"build/tests/gui_app", "build-old", "opt/bin"})
    fs::create_directories(root / folder);
  fs::create_directory_symlink(root / "build", root / "build-link");
  const fs::path buildSample = root / "build/packaging/samples/kemro.tl";  // not yet written

  struct Case {
    const char* name;
    const char* executableDir;
    const char* buildTree;  // "": none known
    const char* expected;
  };
  const Case cases[] = {
      {"installed", "usr/bin", "build", "usr/share/orrimap/samples/kemro.tl"},
      {"run from the build tree", "build", "build", "build/packaging/samples/kemro.tl"},
      {"a test program below the build tree", "build/tests/gui_app", "build",
       "build/packaging/samples/kemro.tl"},
      {"installed into a prefix inside the build tree", "build/stage/bin", "build",
       "build/stage/share/orrimap/samples/kemro.tl"},
      {"a folder whose name begins like the build tree's", "build-old", "build",
       "share/orrimap/samples/kemro.tl"},
      {"the build tree named through a link", "build", "build-link", "build/packaging/samples/kemro.tl"},
      {"installed without its sample", "opt/bin", "build", "opt/share/orrimap/samples/kemro.tl"},
      {"no build tree known", "build", "", "share/orrimap/samples/kemro.tl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path buildTree = *c.buildTree ? root / c.buildTree : fs::path();
    EXPECT_EQ(StartFile(root / c.executableDir, buildTree, buildSample), root / c.expected);
  }
}

}  // namespace
}  // namespace orrimap
