// The shared test support: a fault here would let other tests pass on the wrong files, leave
// folders behind or draw numbers that never reach the ends of their range.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/data_support/random.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap::test_support {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, FreshFolderUnderTheTemporaryFolderRemovedWithEverythingInIt) {
  fs::path kept;
  {
    TempDir a("orrimap-support");
    // The same prefix twice, so only the generated part can keep the two names apart.
    TempDir b("orrimap-support");
    kept = a.path();
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(a.path().parent_path(), fs::temp_directory_path());
    EXPECT_EQ(a.path().filename().string().rfind("orrimap-support-", 0), 0u);
    EXPECT_TRUE(fs::is_empty(a.path()));
    EXPECT_EQ(a.File("x.dat"), (a.path() / "x.dat").string());
    EXPECT_EQ(a / "x.dat", a.path() / "x.dat");
    // A folder nobody may write to or list, with a file in it.
    fs::create_directories(a / "sub" / "locked");
    WriteText(a / "sub" / "locked" / "f.dat", "data");
    // Without permissions an ordinary user can neither list the folder nor delete the file in it,
    // so the removal must first win back access. Root would get through regardless.
    fs::permissions(a / "sub" / "locked", fs::perms::none);
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(SpectrumFiles, ValuesSitAtTheirRecordAndPointAfterANaNHeaderBlock) {
  const SpectrumFileContent content = SpectrumFileContent::Of(
      2, [](int r, int p) { return static_cast<float>(r * 1000 + p); }, true);
  const std::vector<std::uint8_t> bytes = content.Bytes();
  // A header of 128 bytes, then two records of 256 points with 4 bytes each: 2176 in all.
  ASSERT_EQ(bytes.size(), 128u + 2 * 1024u);
  for (std::size_t i = 0; i < 128; i += 4)
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + i, bytes.begin() + i + 4),
              (std::vector<std::uint8_t>{0x7F, 0xC0, 0x00, 0x00}))
        << i;
  // Record 2, point 7 is 2007.0: 44 FA E0 00, at 128 + (256 + 6) x 4.
  const std::size_t at = 128 + (256 + 6) * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 4),
            (std::vector<std::uint8_t>{0x44, 0xFA, 0xE0, 0x00}));
}

TEST(SpectrumFiles, ChangedPointsAndWrittenFilesHoldTheBytes) {
  SpectrumFileContent expected = SpectrumFileContent::Filled(3, Bits(2.0f));
  // Negative zero equals 0.0f as a float and a NaN equals nothing, not even itself; only a
  // comparison of bytes shows that the sign bit and the payload survive.
  expected.At(1, 256) = Bits(-0.0f);
  expected.At(3, 1) = 0x7FC00001;  // a NaN with a payload
  const std::vector<std::uint8_t> bytes =
      SpectrumBytes(3, 2.0f, {{1, 256, -0.0f}, {3, 1, FromBits(0x7FC00001)}});
  EXPECT_EQ(bytes, expected.Bytes());

  TempDir dir;
  EXPECT_EQ(ReadBytes(WriteSpectrum(dir, "s.dat", expected)), bytes);
  // 5123 bytes is no multiple of 1024 or of 4, so a size rounded to whole records or points would
  // show.
  EXPECT_EQ(fs::file_size(WriteZeros(dir, "z.dat", 5 * 1024 + 3)), 5u * 1024 + 3);
  EXPECT_EQ(ReadText(dir / "missing.dat"), "");
}

TEST(Random, SameSeedSameNumbersOtherSeedOthers) {
  Random a(7), b(7), c(8);
  for (int i = 0; i < 10; ++i) {
    // Drawn once and kept, since each call moves the generator on; all three must advance in step
    // for the comparisons to mean anything.
    const std::uint64_t x = a.Bits64();
    EXPECT_EQ(x, b.Bits64());
    EXPECT_NE(x, c.Bits64());
  }
}

TEST(Random, IntegersReachBothEndsAndStayWithin) {
  struct Case {
    const char* name;
    std::int64_t lo, hi;
  };
  const Case cases[] = {{"one value", 5, 5}, {"0..3", 0, 3}, {"-2..2", -2, 2}, {"-30..30", -30, 30}};
  Random random(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The set is sorted and free of duplicates: its ends are the smallest and largest number
    // drawn, and a size equal to the width of the range means no value between was missed. For
    // -30..30 that is 61 values, which 2000 draws cover with ample margin; the fixed seed makes
    // the outcome repeatable.
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(random.Between(c.lo, c.hi));
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1));
  }
  for (int i = 0; i < 100; ++i) {
    // Below(1) leaves 0 as the sole result, the narrowest range it can be asked for.
    EXPECT_EQ(random.Below(1), 0u);
    const double u = random.Uniform(-40.0, 38.0);
    EXPECT_TRUE(u >= -40.0 && u <= 38.0) << u;
  }
}

}  // namespace
}  // namespace orrimap::test_support
