// The synthetic scene's bytes, the names and times of its files, its truth as CSV and the
// writing of a file or a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>

#include "data/spectrum_record.h"
#include "data/synthetic_scene.h"
#include "tests/data_support/scene_score.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::ReadText;
using test_support::TempDir;
using test_support::WriteText;

// Folds a whole file into one number, so a reference can be a constant instead of stored bytes.
// The xor comes before the multiply, and unsigned overflow wraps by definition, which keeps the
// result the same on every platform.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // Read as unsigned char: where plain char is signed, a byte of 0x80 or more would sign-extend
  // and flip the upper bits of the hash too.
  for (unsigned char b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return hash;
}
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  return Fnv1a(std::string(bytes.begin(), bytes.end()));
}

// Draws the scene afresh from the options and file index, then encodes it. Two calls with equal
// arguments must give equal bytes, and several tests below lean on that.
std::vector<std::uint8_t> Bytes(const SceneOptions& o, int file) {
  return SceneFileBytes(o, file, SyntheticSceneFile(o, file));
}

// The generator promises the same bytes and truth on every machine; a change of compiler,
// library or platform that alters the arithmetic shows up here.
TEST(SyntheticSceneFiles, BytesAndTruthMatchTheReferenceOnEveryPlatform) {
  // In order: data sets, heights, files in a day, header, seed. The hashes cover every byte, so
  // rewording the header changes this one just as different arithmetic would.
  const SceneOptions small{2, 3, 1, true, 1};
  EXPECT_EQ(Fnv1a(Bytes(small, 0)), 0x6c5870c821f99388ull);
  EXPECT_EQ(Fnv1a(Bytes({}, 0)), 0xe90684c10a87bc80ull);
  // The truth is hashed as CSV text, so a change in how numbers are printed shows here even if the
  // values drawn stay the same.
  EXPECT_EQ(Fnv1a(SceneTruthCsv(SyntheticSceneFile({}, 0).truth)), 0x453782a0100af524ull);
  EXPECT_EQ(Fnv1a(SceneTruthCsv(SyntheticSceneFile({}, 77).truth)), 0x7b6c6cee7831badcull);
}

TEST(SyntheticSceneFiles, HeaderNamesTheFilesTimeAndTheValuesFollowIt) {
  // File 2 starts 2 x 626 = 1252 s after midnight, which is the 00:20:52 in the header. The 3 sets
  // x 4 heights give the 12 records counted at the end.
  const SceneOptions o{3, 4, 5, true, 99};
  const std::vector<std::uint8_t> bytes = Bytes(o, 2);
  const std::string header(bytes.begin(), bytes.begin() + kHeaderBytes);
  const std::string text = "ORRIMAP synthetic scene 2027-01-01T00:20:52Z nsets=3 nhts=4 seed=99";
  // The text is padded with spaces to the full block, so the first record's offset does not depend
  // on the length of the text.
  EXPECT_EQ(header, text + std::string(kHeaderBytes - text.size(), ' '));
  SceneOptions plain = o;
  plain.header = false;
  // Switching the header off must remove the block and nothing else: the values drawn from the
  // same seed stay as they were.
  EXPECT_TRUE(std::equal(bytes.begin() + kHeaderBytes, bytes.end(), Bytes(plain, 2).begin()));
  EXPECT_EQ(bytes.size(), kHeaderBytes + 12 * kRecordBytes);
}

TEST(SyntheticSceneFiles, FilesAreNamedAndTimedAbout10MinutesApartOverTheDay) {
  struct Case {
    int file;
    const char* name;
  };
  // Files are 626 s apart. File 138 starts at 86388 s, 12 s before midnight; file 139 at 87014 s,
  // so its name must roll over to the next date.
  const Case cases[] = {{0, "20270101_000000.tl"},
                        {1, "20270101_001026.tl"},
                        {137, "20270101_234922.tl"},
                        {138, "20270101_235948.tl"},
                        {139, "20270102_001014.tl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SceneFileName(c.file), c.name);
    EXPECT_EQ(SceneFileTime(c.file), 1798761600 + 626 * c.file);
  }
}

TEST(SyntheticSceneFiles, TruthLiesBesideItsFile) {
  struct Case {
    const char* path;
    const char* truth;
  };
  // The last extension of the file name gives way to the new ending. A dot in a folder name is no
  // extension, and earlier dots in the file name stay.
  const Case cases[] = {{"day/20270101_000000.tl", "day/20270101_000000.truth.csv"},
                        {"run", "run.truth.csv"},
                        {"my.data/run", "my.data/run.truth.csv"},
                        {"run.old.tl", "run.old.truth.csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SceneTruthPath(c.path), c.truth);
  }
}

// The CSV says what was drawn: every row reads back as the record's truth, and what does not
// apply is an empty cell.
TEST(SyntheticSceneFiles, TruthCsvReadsBackAsTheTruthDrawn) {
  const SceneFile f = SyntheticSceneFile({}, 0);
  const std::string csv = SceneTruthCsv(f.truth);
  EXPECT_EQ(
      csv.substr(0, csv.find('\n')),
      "record,set,height,echo,echo_centre,echo_width,echo_snr_db,clutter,interference,interference_point,"
      "target,target_point,noise_only,folded,noise_level,clutter_db,interference_db,target_db");
  const std::vector<SceneRecordTruth> rows = test_support::ParseSceneTruthCsv(csv);
  ASSERT_EQ(rows.size(), f.truth.size());
  // NaN stands for an empty cell and matches another NaN; NaN against a number fails, since the
  // comparison is false. The tolerance is relative to the value drawn: 100 may differ by 1e-6,
  // while 0 must read back exactly.
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-8 * std::fabs(b);
  };
  int targets = 0, silent = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SceneRecordTruth& a = rows[i];
    const SceneRecordTruth& b = f.truth[i];
    SCOPED_TRACE("record " + std::to_string(b.record));
    // Whole numbers and flags survive the text exactly, so they are compared without tolerance.
    EXPECT_EQ(std::tie(a.record, a.set, a.height, a.echo, a.clutter, a.interference, a.interferencePoint,
                       a.target, a.targetPoint, a.noiseOnly, a.folded),
              std::tie(b.record, b.set, b.height, b.echo, b.clutter, b.interference, b.interferencePoint,
                       b.target, b.targetPoint, b.noiseOnly, b.folded));
    for (auto [x, y] : {std::pair{a.echoCentre, b.echoCentre},
                        {a.echoWidth, b.echoWidth},
                        {a.echoSnrDb, b.echoSnrDb},
                        {a.noiseLevel, b.noiseLevel},
                        {a.clutterDb, b.clutterDb},
                        {a.interferenceDb, b.interferenceDb},
                        {a.targetDb, b.targetDb}})
      EXPECT_TRUE(same(x, y)) << x << " read back, " << y << " drawn";
    targets += b.target;
    silent += !b.echo;
  }
  // Without a target and a record lacking an echo among the rows, the loop could pass and never
  // meet a filled or an empty cell of those kinds.
  ASSERT_GT(targets, 0);
  ASSERT_GT(silent, 0);
  // Record 17 lies above the echo top, in a data set with interference: the echo's and the
  // target's cells are empty, the interference's point is there.
  const std::size_t start = csv.find("\n17,1,17,") + 1;
  const std::string line = csv.substr(start, csv.find('\n', start) - start);
  EXPECT_EQ(line.rfind("17,1,17,0,,,,0,1,231,0,,0,0,", 0), 0u) << line;
  // The row is cut before its newline, so a closing comma means that the last cell, target_db, is
  // empty.
  EXPECT_EQ(line.back(), ',') << line;
}

TEST(SyntheticSceneFiles, WritesAFileAndItsTruthAndReplacesThemOnlyWhenAsked) {
  TempDir dir;
  const std::string path = dir.File("scene.tl");
  const SceneOptions first{2, 3, 1, false, 1};
  WriteSceneFile(path, first, 0);
  const SceneFile drawn = SyntheticSceneFile(first, 0);
  EXPECT_EQ(ReadBytes(path), SceneFileBytes(first, 0, drawn));
  EXPECT_EQ(ReadText(dir / "scene.truth.csv"), SceneTruthCsv(drawn.truth));

  // Differs from the first in header and seed, so old and new contents cannot be confused.
  const SceneOptions second{2, 3, 1, true, 2};
  // Caught by hand because the error code matters, not just the type thrown.
  try {
    WriteSceneFile(path, second, 0);
    ADD_FAILURE() << "an existing file was replaced without being asked to";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_exists);
  }
  EXPECT_EQ(ReadBytes(path), SceneFileBytes(first, 0, drawn));
  WriteSceneFile(path, second, 0, WhenExists::Replace);
  EXPECT_EQ(ReadBytes(path), Bytes(second, 0));
}

// The truth is checked before the file is written: a refused truth leaves no new file behind.
TEST(SyntheticSceneFiles, ExistingTruthRefusesTheFileBeforeAnythingIsWritten) {
  TempDir dir;
  WriteText(dir / "scene.truth.csv", "keep me");
  // The scene file itself does not exist yet; the truth alone must cause the refusal.
  EXPECT_THROW(WriteSceneFile(dir.File("scene.tl"), {2, 3, 1, false, 1}, 0), std::system_error);
  EXPECT_FALSE(fs::exists(dir / "scene.tl"));
  EXPECT_EQ(ReadText(dir / "scene.truth.csv"), "keep me");
}

TEST(SyntheticSceneFiles, WritesADayNamedAndTimedByItsFiles) {
  TempDir dir;
  // Neither level exists, so the day's writer has to create both.
  const fs::path folder = dir / "new" / "day";
  const SceneOptions o{2, 3, 3, false, 4};
  WriteSceneDay(folder.string(), o);
  // Three scenes and three truths.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);
  for (int file = 0; file < 3; ++file) {
    SCOPED_TRACE(file);
    const fs::path path = folder / SceneFileName(file);
    const SceneFile drawn = SyntheticSceneFile(o, file);
    EXPECT_EQ(ReadBytes(path), SceneFileBytes(o, file, drawn));
    EXPECT_EQ(ReadText(SceneTruthPath(path.string())), SceneTruthCsv(drawn.truth));
    // The file clock may count from another epoch, so the time is converted to system time before
    // it is compared in whole seconds.
    const auto modified = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(modified.time_since_epoch()).count(),
              SceneFileTime(file));
  }
}

TEST(SyntheticSceneFiles, DayWithOneExistingTargetWritesNothingWithoutReplace) {
  TempDir dir;
  const fs::path folder = dir / "day";
  fs::create_directory(folder);
  // This belongs to file 2, the last of the three. Checking each file just before writing it would
  // leave the first two scenes behind; the count of 1 below shows that all targets are checked
  // first.
  WriteText(folder / "20270101_002052.truth.csv", "keep me");
  try {
    WriteSceneDay(folder.string(), {2, 3, 3, false, 1});
    ADD_FAILURE() << "an existing truth was replaced without being asked to";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_exists);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  WriteSceneDay(folder.string(), {2, 3, 3, false, 1}, WhenExists::Replace);
  // Six, not seven: the existing truth was overwritten under its own name.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);
  EXPECT_NE(ReadText(folder / "20270101_002052.truth.csv"), "keep me");
}

TEST(SyntheticSceneFiles, WriteIntoMissingFolderThrowsWithTheSystemsReason) {
  TempDir dir;
  try {
    // Unlike the day's writer, this one does not create the folder.
    WriteSceneFile((dir / "no-such-folder" / "scene.tl").string(), {}, 0);
    ADD_FAILURE() << "no failure reported";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
}

}  // namespace
}  // namespace orrimap
