// Names of files: one rule for the folder, the last part, the extension and the full path.
#include "base/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

namespace fs = std::filesystem;

// In each row folder plus last part gives the file name back: the folder keeps its closing
// separator and the last part keeps its extension. The expected PNG name follows from the
// extension: a non-empty one is cut off and replaced, an empty one means the new extension is
// simply appended.
TEST(FileNames, OneRuleForTheFolderTheLastPartAndTheExtension) {
  struct Case {
    const char* name;
    std::string file;
    std::string folder;
    std::string lastPart;
    // Holds the dot as well, so "" means no extension and "." means the name ends in a bare dot.
    // The difference shows in the result: "run1." loses its dot and becomes "run1.png", while
    // "a/.." loses nothing and becomes "a/...png".
    std::string extension;
    std::string asPng;  // WithExtension(file, ".png")
  };
  // In "..tl" the first dot marks a hidden file and the second starts the extension, so the stem
  // is "." and the result "..png". By that rule alone ".." would have the extension ".", so the
  // folder above is a case of its own and has none.
  const Case cases[] = {
      {"full path", "/data/run1.tl", "/data/", "run1.tl", ".tl", "/data/run1.png"},
      {"no folder", "run1.tl", "", "run1.tl", ".tl", "run1.png"},
      {"in the root", "/run1.tl", "/", "run1.tl", ".tl", "/run1.png"},
      {"only the last dot counts", "a/run1.old.tl", "a/", "run1.old.tl", ".tl", "a/run1.old.png"},
      {"no extension", "/data/run1", "/data/", "run1", "", "/data/run1.png"},
      {"a dot in a folder only", "/my.data/run1", "/my.data/", "run1", "", "/my.data/run1.png"},
      {"a trailing dot is an empty extension", "/data/run1.", "/data/", "run1.", ".", "/data/run1.png"},
      {"a hidden file has none", "/data/.hidden", "/data/", ".hidden", "", "/data/.hidden.png"},
      {"a hidden file with one", "/data/.hidden.tl", "/data/", ".hidden.tl", ".tl", "/data/.hidden.png"},
      {"only the first dot marks a hidden file", "..tl", "", "..tl", ".tl", "..png"},
      {"the folder itself", "a/.", "a/", ".", "", "a/..png"},
      {"the folder above", "a/..", "a/", "..", "", "a/...png"},
      {"a name ending in a separator", "out.d/", "out.d/", "", "", "out.d/.png"},
      {"an empty name", "", "", "", "", ".png"},
#ifndef _WIN32
      {"a backslash is part of the name", "/data/a.b\\run1", "/data/", "a.b\\run1", ".b\\run1",
       "/data/a.png"},
#endif
      {"bytes that are not UTF-8", "/d\xe9j\xe0/\xe9t\xe9.T\xc9", "/d\xe9j\xe0/", "\xe9t\xe9.T\xc9", ".T\xc9",
       "/d\xe9j\xe0/\xe9t\xe9.png"},
      {"an extension in capitals is kept as it is", "MAP.PNG", "", "MAP.PNG", ".PNG", "MAP.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FolderOf(c.file), c.folder);
    EXPECT_EQ(LastPartOf(c.file), c.lastPart);
    EXPECT_EQ(ExtensionOf(c.file), c.extension);
    EXPECT_EQ(WithExtension(c.file, ".png"), c.asPng);
  }
}

// The extension is passed with its dot, and a hidden file such as "/d/.tl" does not match its own
// name. The bytes 0xC9 and 0xE9 differ by 0x20, just as "E" and "e" do, so folding case by that
// bit or by a Latin-1 locale would wrongly match them.
TEST(FileNames, ExtensionsCompareIgnoringTheCaseOfAsciiLettersOnly) {
  struct Case {
    const char* name;
    std::string file;
    std::string extension;
    bool has;
  };
  const Case cases[] = {
      {"the same", "x.tl", ".tl", true},
      {"capitals", "/d/X.TL", ".tl", true},
      {"mixed", "map.Png", ".PNG", true},
      {"another after it", "x.tl.bak", ".tl", false},
      {"a longer one", "x.tla", ".tl", false},
      {"no dot", "tl", ".tl", false},
      {"a hidden file", "/d/.tl", ".tl", false},
      {"a dot in the folder", "a.tl/x", ".tl", false},
      {"Latin-1 capital E acute is no e", "x.\xc9", ".\xe9", false},
      {"the same bytes that are not UTF-8", "x.\xe9", ".\xe9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HasExtension(c.file, c.extension), c.has);
  }
}

// The separators are given as an argument, so names in the Windows style are split the same way on
// whatever system runs the test.
TEST(FileNames, OtherSeparatorsSplitTheNameAsThePlatformsDo) {
  const std::string_view drives = "\\/:";
  EXPECT_EQ(LastPartOf("C:\\my.data\\run1", drives), "run1");
  EXPECT_EQ(WithExtension("C:\\data\\run1.tl", ".ASC", drives), "C:\\data\\run1.ASC");
  // The colon ends the folder part, so the dot in "a.b" belongs to the folder and the extension is
  // appended to "run1", not put in place of ".b:run1".
  EXPECT_EQ(WithExtension("a.b:run1", ".ASC", drives), "a.b:run1.ASC");
  EXPECT_EQ(FolderOf("C:\\data\\run1.tl", drives), "C:\\data\\");
}

// A separator is added only when the folder is not empty and does not already end in one.
TEST(FileNames, InFolderJoinsByOneSeparator) {
  EXPECT_EQ(InFolder("out", "run1.png"), "out/run1.png");
  EXPECT_EQ(InFolder("out/", "run1.png"), "out/run1.png");
  EXPECT_EQ(InFolder("/", "run1.png"), "/run1.png");
  // A separator added here would turn a name in the current folder into one in the root.
  EXPECT_EQ(InFolder("", "run1.png"), "run1.png");
  // FolderOf returns "b/" with its slash, and InFolder must not double it: "b/" and "other.nc"
  // give "b/other.nc".
  EXPECT_EQ(InFolder(FolderOf("b/other.tl"), WithExtension(LastPartOf("b/other.tl"), ".nc")), "b/other.nc");
}

#ifdef _WIN32
// Windows: the full path is the system's own, with its drive and backslashes.
TEST(FileNames, AFullPathIsTakenFromTheCurrentFolderAndTidiedAsText) {
  test_support::TempDir dir;
  fs::create_directory(dir / "sub");
  // The current folder belongs to the whole process, so it is remembered here and put back at the
  // end for the tests that follow.
  const fs::path here = fs::current_path();
  fs::current_path(dir.path());
  const std::string root = fs::current_path().string();
  struct Case {
    const char* name;
    std::string file;
    std::string full;
  };
  const Case cases[] = {
      {"relative", "run1.tl", root + "\\run1.tl"},
      {"a dot part", "./sub/./run1.tl", root + "\\sub\\run1.tl"},
      {"a folder and back", "sub/../run1.tl", root + "\\run1.tl"},
      {"already full", "C:\\data\\..\\data\\run1.tl", "C:\\data\\run1.tl"},
      {"an empty name", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed EXPECT lets the test run on to the line that restores the current folder; a fatal
    // ASSERT would return before it.
    EXPECT_EQ(FullPath(c.file), c.full);
  }
  fs::current_path(here);
}
#else
// POSIX: symbolic links stay as named, and a current folder may be removed while in use.
TEST(FileNames, AFullPathIsTakenFromTheCurrentFolderAndTidiedAsText) {
  test_support::TempDir dir;
  fs::create_directory(dir / "sub");
  fs::create_directory_symlink(dir / "sub", dir / "link");
  const fs::path here = fs::current_path();
  fs::current_path(dir.path());
  // Read back from the system instead of taken from the temporary folder's name, because the
  // system reports the current folder with symbolic links resolved and the two spellings may
  // differ.
  const std::string root = fs::current_path().string();
  struct Case {
    const char* name;
    std::string file;
    std::string full;
  };
  // Parts are removed by their spelling alone: "/data/../data/run1.tl" needs no folder /data to
  // exist. An empty name stays empty and does not become the current folder.
  const Case cases[] = {
      {"relative", "run1.tl", root + "/run1.tl"},
      {"a dot part", "./sub/./run1.tl", root + "/sub/run1.tl"},
      {"a folder and back", "sub/../run1.tl", root + "/run1.tl"},
      {"doubled separators", "sub//run1.tl", root + "/sub/run1.tl"},
      {"already full", "/data/../data/run1.tl", "/data/run1.tl"},
      {"a symbolic link stays as named", "link/run1.tl", root + "/link/run1.tl"},
      {"bytes that are not UTF-8", "\xe9t\xe9.tl", root + "/\xe9t\xe9.tl"},
      {"an empty name", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FullPath(c.file), c.full);
  }
  fs::current_path(here);
}

TEST(FileNames, WithoutACurrentFolderAFullPathIsTheNameTidied) {
  test_support::TempDir dir;
  // Must be read before the folder is removed, since asking for the current folder fails
  // afterwards.
  const fs::path here = fs::current_path();
  fs::create_directory(dir / "gone");
  fs::current_path(dir / "gone");
  fs::remove(dir / "gone");
  // With no current folder to put in front, the relative name is still tidied: "./a/../run1.tl"
  // loses "." and then "a/..", and stays relative.
  EXPECT_EQ(FullPath("./a/../run1.tl"), "run1.tl");
  // A name that starts at the root does not need the current folder at all.
  EXPECT_EQ(FullPath("/data/./run1.tl"), "/data/run1.tl");
  fs::current_path(here);
}
#endif

}  // namespace
}  // namespace orrimap
