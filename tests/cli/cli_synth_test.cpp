// orrimap-cli synth: deterministic synthetic spectrum files that the other commands load.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "data/synthetic_scene.h"
#include "data/synthetic_spectrum.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

// The expected size is sets x heights x 1024 bytes, a record being 256 four-byte values, plus 128
// bytes for a header: 2 x 3 with one gives 6144 + 128 = 6272. Each case is written twice under
// different names, so equal bytes show that neither the file name nor an earlier run affects the
// content.
TEST(CliSynth, SameOptionsGiveIdenticalFilesOfTheExpectedSize) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::size_t size;
  };
  const Case cases[] = {
      {"defaults 15x15", {}, 15 * 15 * 1024},
      {"2x3", {"--nsets", "2", "--nhts", "3"}, 2 * 3 * 1024},
      {"2x3 with header", {"--nsets", "2", "--nhts", "3", "--header"}, 2 * 3 * 1024 + 128},
      {"1x1 seed 7", {"--nsets", "1", "--nhts", "1", "--seed", "7"}, 1024},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::uint8_t>> files;
    for (const char* name : {"a.dat", "b.dat"}) {
      std::vector<std::string> args{"synth"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      // The folder outlives the case, so from the second case on a.dat and b.dat are already
      // there, and without --force synth would exit with 1.
      args.insert(args.end(), {"-o", (dir / name).string(), "--force"});
      const CliResult r = RunCli(args);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
      files.push_back(ReadBytes(dir / name));
    }
    EXPECT_EQ(files[0].size(), c.size);
    // Compared inside EXPECT_TRUE, so a mismatch prints one word and not the up to 230400 bytes of
    // both files.
    EXPECT_TRUE(files[0] == files[1]);
  }
}

TEST(CliSynth, WritesTheGeneratorsBytes) {
  TempDir dir;
  ASSERT_EQ(RunCli({"synth", "--nsets", "3", "--nhts", "4", "--header", "--seed", "9", "-o",
                    (dir / "s.dat").string()})
                .exitCode,
            0);
  // The braces hold sets, heights, header and seed in the order of the options above. A change to
  // the generator alone therefore passes here, as both sides come from it; only the header text
  // below is pinned.
  EXPECT_TRUE(ReadBytes(dir / "s.dat") == SyntheticSpectrumFile({3, 4, true, 9}));
  const std::string text = ReadText(dir / "s.dat").substr(0, 128);
  // rfind from position 0 tests for a prefix. The space after seed=9 keeps a longer number such as
  // 90 from matching.
  EXPECT_EQ(text.rfind("ORRIMAP synthetic spectrum nsets=3 nhts=4 seed=9 ", 0), 0u) << text;
}

// Both files have the default dimensions and so the same length, which leaves the values as the
// only thing that can differ.
TEST(CliSynth, OtherSeedGivesOtherValues) {
  TempDir dir;
  ASSERT_EQ(RunCli({"synth", "--seed", "1", "-o", (dir / "1.dat").string()}).exitCode, 0);
  ASSERT_EQ(RunCli({"synth", "--seed", "2", "-o", (dir / "2.dat").string()}).exitCode, 0);
  EXPECT_FALSE(ReadBytes(dir / "1.dat") == ReadBytes(dir / "2.dat"));
}

TEST(CliSynth, OutputLoadsWithInfoWithoutWarnings) {
  TempDir dir;
  const fs::path file = dir / "synth.dat";
  ASSERT_EQ(RunCli({"synth", "--nsets", "4", "--nhts", "5", "--header", "-o", file.string()}).exitCode, 0);
  const CliResult r = RunCli({"info", file.string(), "--nsets", "4", "--nhts", "5", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Load warnings go to standard error even when the status is 0, so the status alone would not
  // show a file that loads with complaints.
  EXPECT_TRUE(r.err.empty()) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["recInFile"], 20);
  EXPECT_EQ(j["negativeCount"], 0);
  EXPECT_GT(j["min"].get<double>(), 0.0);
  // The values must span more than four decades; the check above that the minimum is positive is
  // what gives this quotient a meaning.
  EXPECT_GT(j["max"].get<double>() / j["min"].get<double>(), 1e4);
  EXPECT_FALSE(j["secondMin"].is_null());
}

// The limit of 900 records belongs to loading, not to writing or to the file's size. 30 x 30 is
// exactly 900 and passes, while 50 x 50 = 2500 is refused with 1 although the file holds that
// many.
TEST(CliSynth, FileOf2500RecordsServesLoadsUpTo900) {
  TempDir dir;
  const fs::path file = dir / "big.dat";
  ASSERT_EQ(RunCli({"synth", "--nsets", "50", "--nhts", "50", "-o", file.string()}).exitCode, 0);
  EXPECT_EQ(fs::file_size(file), 2500u * 1024);
  EXPECT_EQ(RunCli({"info", file.string(), "--nsets", "30", "--nhts", "30"}).exitCode, 0);
  EXPECT_EQ(RunCli({"info", file.string(), "--nsets", "50", "--nhts", "50"}).exitCode, 1);
}

TEST(CliSynth, ExistingFileIsKeptWithoutForceAndReplacedWithIt) {
  TempDir dir;
  const fs::path file = dir / "s.dat";
  WriteText(file, "keep me");
  const CliResult refused = RunCli({"synth", "--nsets", "1", "--nhts", "1", "-o", file.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadText(file), "keep me");
  const CliResult forced = RunCli({"synth", "--nsets", "1", "--nhts", "1", "--force", "-o", file.string()});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  // One record exactly: had the new bytes been appended to the 7 of "keep me", the size would be
  // 1031.
  EXPECT_EQ(fs::file_size(file), 1024u);
}

// Parent folders of a single output are not created. This is a failure while running (1), not a
// bad command line (2), and the message must carry the system's own text.
TEST(CliSynth, FolderThatDoesNotExistExitsOneWithTheSystemsReason) {
  TempDir dir;
  const CliResult r = RunCli({"synth", "-o", (dir / "missing" / "s.dat").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

// --scene: the synthetic day's first file and its truth beside it, of the scene's dimensions
// (10 x 30) unless given.
TEST(CliSynthScene, WritesTheDaysFirstFileAndItsTruth) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    SceneOptions scene;
  };
  // The first two numbers of the scene are sets and heights, the last two header and seed. A
  // dimension that is not given keeps the scene's own default, not the 15 of plain synth: --nhts 4
  // alone means 10 x 4.
  const Case cases[] = {
      {"the scene's 10 x 30", {}, {10, 30, 1, false, 1}},
      {"2 x 3", {"--nsets", "2", "--nhts", "3"}, {2, 3, 1, false, 1}},
      {"heights alone given", {"--nhts", "4"}, {10, 4, 1, false, 1}},
      {"header and seed", {"--nsets", "1", "--nhts", "5", "--header", "--seed", "8"}, {1, 5, 1, true, 8}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"synth", "--scene"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", (dir / "scene.tl").string(), "--force"});
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
    // One drawn scene serves both comparisons, so the spectrum file and its truth are shown to
    // describe the same draw. Index 0 is the first file of the day.
    const SceneFile drawn = SyntheticSceneFile(c.scene, 0);
    EXPECT_TRUE(ReadBytes(dir / "scene.tl") == SceneFileBytes(c.scene, 0, drawn));
    EXPECT_EQ(ReadText(dir / "scene.truth.csv"), SceneTruthCsv(drawn.truth));
  }
}

// --scene --files N: N files named by their times, each with its truth and its time as its
// modification time, so that both the name and the modification time give it.
TEST(CliSynthScene, WritesADayWhoseTimesMomentsReadsFromNamesAndModificationTimes) {
  TempDir dir;
  const fs::path day = dir / "day";
  const CliResult r =
      RunCli({"synth", "--scene", "--files", "3", "--nsets", "2", "--nhts", "3", "-o", day.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The files are 10 min 26 s apart, so the third lies at 2 x 626 s = 1252 s, which is 00:20:52.
  // The same times are expected in the output of moments below.
  const std::vector<std::string> names{"20270101_000000", "20270101_001026", "20270101_002052"};
  std::vector<std::string> files;
  for (const std::string& name : names) {
    files.push_back((day / (name + ".tl")).string());
    EXPECT_EQ(fs::file_size(files.back()), 6u * 1024) << name;
    EXPECT_TRUE(fs::exists(day / (name + ".truth.csv"))) << name;
  }
  for (const char* rule : {"name:%Y%m%d_%H%M%S", "mtime"}) {
    SCOPED_TRACE(rule);
    std::vector<std::string> args{"moments"};
    // Given in reverse, so that the times put them in order.
    args.insert(args.end(), files.rbegin(), files.rend());
    args.insert(args.end(), {"--nsets", "2", "--nhts", "3", "--time", rule, "--format", "csv"});
    const CliResult m = RunCli(args);
    ASSERT_EQ(m.exitCode, 0) << m.err;
    for (const char* time : {"2027-01-01T00:00:00Z", "2027-01-01T00:10:26Z", "2027-01-01T00:20:52Z"})
      EXPECT_NE(m.out.find(time), std::string::npos) << time;
    // find returns npos, the largest value, for a text that is absent, so this comparison means
    // something only together with the loop above, which requires both times to be there.
    EXPECT_LT(m.out.find("T00:00:00Z"), m.out.find("T00:20:52Z"));
  }
}

// Each case compares the whole set of files in the folder afterwards, so a refusal that leaves a
// partial output behind fails too. A file and its truth stand or fall together, and so does a day:
// one existing file among three stops all of them.
TEST(CliSynthScene, RefusesAsSynthDoes) {
  struct Case {
    const char* name;
    std::vector<std::string> existing;  // files there before, each holding "keep me"
    std::vector<std::string> args;      // after "synth --scene --nsets 2 --nhts 3"; OUT is "out"
    int exitCode;
    const char* message;
    std::vector<std::string> written;  // the files there afterwards besides the existing ones
  };
  const Case cases[] = {
      {"existing file", {"out.tl"}, {"-o", "out.tl"}, 1, "out.tl already exists; nothing written", {}},
      {"existing truth: the file is not written either",
       {"out.truth.csv"},
       {"-o", "out.tl"},
       1,
       "out.truth.csv already exists; nothing written",
       {}},
      {"existing file replaced with --force",
       {"out.tl"},
       {"-o", "out.tl", "--force"},
       0,
       "",
       {"out.truth.csv"}},
      {"one file of the day exists",
       {"day/20270101_001026.tl"},
       {"--files", "3", "-o", "day"},
       1,
       "20270101_001026.tl already exists; nothing written",
       {}},
      {"folder that does not exist", {}, {"-o", "missing/out.tl"}, 1, "No such file or directory", {}},
      {"a folder as the file", {"day/x"}, {"-o", "day"}, 1, "Cannot write \"day\": Is a directory", {}},
      {"a file as the folder",
       {"f"},
       {"--files", "2", "-o", "f"},
       1,
       "Cannot write \"f\": Not a directory",
       {}},
      {"no file", {}, {"--files", "0", "-o", "day"}, 2, "--files", {}},
      {"too many files", {}, {"--files", "10001", "-o", "day"}, 2, "--files", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, because the listing below would otherwise count what earlier
    // cases left.
    TempDir dir;
    for (const std::string& name : c.existing) {
      fs::create_directories((dir / name).parent_path());
      WriteText(dir / name, "keep me");
    }
    std::vector<std::string> args{"synth", "--scene", "--nsets", "2", "--nhts", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The outputs in the table are relative names, so the command is given the case's folder to
    // resolve them in.
    const CliResult r = RunCli(args, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    std::vector<std::string> expected = c.existing;
    expected.insert(expected.end(), c.written.begin(), c.written.end());
    // A case that succeeds is taken to write out.tl; one with another output name needs this line
    // changed.
    if (c.exitCode == 0) expected.push_back("out.tl");
    std::sort(expected.begin(), expected.end());
    // With --force out.tl is listed twice, as existing and as written. unique drops only
    // neighbours that are equal, hence the sort before it.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::vector<std::string> there;
    // Only regular files count, so a folder made for the setup, such as day, needs no entry. The
    // iteration order is unspecified, hence the sort below, and generic_string gives the forward
    // slashes the table uses.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      if (entry.is_regular_file()) there.push_back(fs::relative(entry.path(), dir.path()).generic_string());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, expected);
    // On success the existing file was replaced, so its old text is required only after a refusal.
    if (c.exitCode != 0) {
      for (const std::string& name : c.existing) EXPECT_EQ(ReadText(dir / name), "keep me") << name;
    }
  }
}

TEST(CliSynthScene, FilesWithoutSceneIsABadCommandLine) {
  TempDir dir;
  const CliResult r = RunCli({"synth", "--files", "3", "-o", (dir / "day").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--files requires --scene"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "day"));
}

}  // namespace
}  // namespace orrimap::cli_test
