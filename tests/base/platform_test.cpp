// The platform layer on the system it was built for: the same answers on POSIX and on Windows
// (the Windows build runs this program under Wine).
#include "base/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_files.h"

namespace orrimap {
namespace {

using test_support::ReadText;
using test_support::TempDir;
using test_support::WriteText;

// A name beyond ASCII, as UTF-8: on Windows it reaches the system in its UTF-16 form.
const std::string kWideName = "M\xC3\xBCller-\xE6\x97\xA5\xE6\x9C\xAC.tl";

// The UTF-8 name of `name` inside the temporary folder.
std::string In(const TempDir& dir, const std::string& name) {
  // The parts are joined as UTF-8 text with a slash, which Windows accepts as a separator too, so
  // the tests can hand the same form of name to the platform calls on both systems.
  return platform::TextOf(dir.path()) + "/" + name;
}

// A name that leads nowhere is an answer, not an error: Examine returns 0 and reports the kind
// Missing. That also holds for a name below a regular file, where POSIX gives a different error
// (ENOTDIR) than for a plain missing name (ENOENT).
TEST(PlatformExamine, TellsTheKindOfWhatANameLeadsTo) {
  TempDir dir;
  WriteText(platform::PathOf(In(dir, "data.tl")), "12345");
  std::filesystem::create_directory(platform::PathOf(In(dir, "folder")));
  struct Case {
    const char* name;
    std::string path;
    platform::FileKind kind;
    std::uint64_t size;
  };
  const Case cases[] = {
      {"regular file", In(dir, "data.tl"), platform::FileKind::Regular, 5},
      {"folder", In(dir, "folder"), platform::FileKind::Folder, 0},
      {"missing", In(dir, "absent.tl"), platform::FileKind::Missing, 0},
      {"below a regular file", In(dir, "data.tl/x"), platform::FileKind::Missing, 0},
      {"below a missing folder", In(dir, "absent/x"), platform::FileKind::Missing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FileFacts facts;
    EXPECT_EQ(platform::Examine(c.path, facts), 0);
    EXPECT_EQ(facts.kind, c.kind);
    // The size is compared for regular files only; the zeros in the other rows just fill the
    // column.
    if (c.kind == platform::FileKind::Regular) {
      EXPECT_EQ(facts.size, c.size);
    }
  }
}

// The second name reaches the first file by another spelling, so equal identities show that the
// identity comes from the file and not from its name. The ASSERTs keep facts that were never
// filled in from being compared.
TEST(PlatformExamine, SameFileHasTheSameIdentityAnotherFileAnother) {
  TempDir dir;
  WriteText(platform::PathOf(In(dir, "a.tl")), "a");
  WriteText(platform::PathOf(In(dir, "b.tl")), "b");
  platform::FileFacts a1, a2, b;
  ASSERT_EQ(platform::Examine(In(dir, "a.tl"), a1), 0);
  ASSERT_EQ(platform::Examine(In(dir, "./a.tl"), a2), 0);
  ASSERT_EQ(platform::Examine(In(dir, "b.tl"), b), 0);
  EXPECT_EQ(a1.identity, a2.identity);
  EXPECT_NE(a1.identity, b.identity);
}

TEST(PlatformPutInPlace, ReplacesOrRefusesAnExistingTarget) {
  struct Case {
    const char* name;
    bool targetExists;
    bool replace;
    // The errno value that PutInPlace returns, 0 for success. EEXIST is expected on Windows as
    // well.
    int error;
    const char* targetAfter;
  };
  const Case cases[] = {
      {"replace an existing file", true, true, 0, "new"},
      {"refuse an existing file", true, false, EEXIST, "old"},
      {"replace where there is none", false, true, 0, "new"},
      {"refuse where there is none", false, false, 0, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row; otherwise the target left by one row would already exist in the
    // rows that need it absent.
    TempDir dir;
    const std::string from = In(dir, "from.tmp");
    const std::string to = In(dir, "to.tl");
    WriteText(platform::PathOf(from), "new");
    if (c.targetExists) WriteText(platform::PathOf(to), "old");
    EXPECT_EQ(platform::PutInPlace(from, to, c.replace), c.error);
    EXPECT_EQ(ReadText(platform::PathOf(to)), c.targetAfter);
    platform::FileFacts source;
    ASSERT_EQ(platform::Examine(from, source), 0);
    // Success moves the source away, so its name is gone afterwards. A refusal must leave both
    // files as they were, the source still under its own name.
    EXPECT_EQ(source.kind, c.error == 0 ? platform::FileKind::Missing : platform::FileKind::Regular);
  }
}

// The name is both input and output: the six X are replaced by fresh characters, and the name in
// use is handed back in the same string.
TEST(PlatformCreateTemporary, MakesANewEmptyFileOfAFreshName) {
  TempDir dir;
  std::string first = In(dir, ".x-XXXXXX-out.tl");
  // Both calls start from the same pattern in the same folder, so two different names can only
  // come from the fresh characters.
  std::string second = first;
  int fd1 = -1, fd2 = -1;
  // 7 is the length of "-out.tl", the ending after the X characters. It must match the pattern,
  // because it tells where the part to be replaced ends.
  ASSERT_EQ(platform::CreateTemporary(first, 7, fd1), 0);
  ASSERT_EQ(platform::CreateTemporary(second, 7, fd2), 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(first.size() - 7), "-out.tl");
  EXPECT_EQ(first.find("XXXXXX"), std::string::npos);
  int error = 0;
  EXPECT_EQ(platform::WriteSome(fd1, "abc", 3, error), 3);
  EXPECT_EQ(platform::FlushToDisk(fd1), 0);
  EXPECT_EQ(platform::Close(fd1), 0);
  EXPECT_EQ(platform::Close(fd2), 0);
  EXPECT_EQ(ReadText(platform::PathOf(first)), "abc");
  // Nothing was written through the second descriptor, so this shows that a new temporary file
  // starts empty.
  EXPECT_EQ(ReadText(platform::PathOf(second)), "");
}

// The result counts segments filled to their end, not bytes. With 10 bytes and three segments of
// 4, the reads fill 4, 4 and 2, and the answer is 2; the last two bytes are in memory all the
// same.
TEST(PlatformReadSegments, FillsEachSegmentAndCountsTheWholeOnes) {
  TempDir dir;
  const std::string path = In(dir, "bytes");
  WriteText(platform::PathOf(path), "abcdefghij");  // 10 bytes
  struct Case {
    const char* name;
    bool adjacent;  // the segments lie one after the other in memory
    int segmentSize;
    int segments;
    int filled;
  };
  const Case cases[] = {
      {"adjacent, the file exactly", true, 5, 2, 2},
      {"apart, the file exactly", false, 5, 2, 2},
      {"adjacent, the file ends inside the third", true, 4, 3, 2},
      {"apart, the file ends inside the third", false, 4, 3, 2},
      {"the file ends before the first is whole", true, 11, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dots mark bytes that were not read. 64 is more than enough room: the farthest segment
    // ends at byte 14.
    std::vector<char> memory(64, '.');
    std::vector<platform::Segment> segments;
    // Segments that lie apart have one unused byte between them. For size 4 they start at 0, 5 and
    // 10, and at 0, 4 and 8 when adjacent.
    for (int i = 0; i < c.segments; ++i)
      segments.push_back({memory.data() + i * (c.segmentSize + (c.adjacent ? 0 : 1)),
                          static_cast<std::size_t>(c.segmentSize)});
    int fd = -1;
    // Opened anew for each row, so that reading starts at the first byte again.
    ASSERT_EQ(platform::OpenForReading(path, fd), 0);
    int error = 0;
    EXPECT_EQ(platform::ReadSegments(fd, segments, error), c.filled);
    platform::Close(fd);
    std::string read;
    for (int i = 0; i < c.segments; ++i)
      read.append(memory.data() + i * (c.segmentSize + (c.adjacent ? 0 : 1)),
                  static_cast<std::size_t>(c.segmentSize));
    // Joined in order, the segments must begin with the whole file, including what went into a
    // segment that was not counted. In the last row the count is 0, yet all ten bytes are there.
    // The cut at 10 drops the dots after them.
    EXPECT_EQ(read.substr(0, 10), "abcdefghij");
  }
}

// The name passes through the safe writer, Examine and a listing of the folder, so a conversion
// that goes wrong in one of them shows up as a different name or a missing file.
TEST(PlatformNames, ANameBeyondAsciiIsWrittenAndReadByItsOwnName) {
  TempDir dir;
  const std::string name = In(dir, kWideName);
  SafeFileWriter out(name);
  WriteAll(out.fd(), "spectrum", 8, name);
  out.Commit();
  EXPECT_EQ(ReadText(platform::PathOf(name)), "spectrum");
  platform::FileFacts facts;
  ASSERT_EQ(platform::Examine(name, facts), 0);
  EXPECT_EQ(facts.kind, platform::FileKind::Regular);
  // The folder lists the very name given, not one mangled by a code page.
  bool listed = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    listed = listed || platform::TextOf(entry.path().filename()) == kWideName;
  EXPECT_TRUE(listed);
}

// The slash in the last name must come back as a slash on Windows too, not as a backslash.
TEST(PlatformNames, TextOfPathOfIsTheNameItself) {
  for (const std::string& name : {std::string("plain.tl"), kWideName, std::string("a b/c.tl")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(platform::TextOf(platform::PathOf(name)), name);
  }
}

// Some systems' core counts may be given as 0 when unknown; that must not come through here.
TEST(PlatformProcess, UsesAtLeastOneCore) { EXPECT_GE(platform::UsableCores(), 1); }

TEST(PlatformProcess, KnowsItsOwnExecutable) {
  const std::string self = platform::RunningExecutable();
  ASSERT_FALSE(self.empty());
  platform::FileFacts facts;
  // The name returned must be usable as it is by the other platform calls.
  ASSERT_EQ(platform::Examine(self, facts), 0);
  EXPECT_EQ(facts.kind, platform::FileKind::Regular);
}

}  // namespace
}  // namespace orrimap
