// orrimap-cli synth: deterministic synthetic spectrum files that the other commands load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "data/synthetic_spectrum.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

TEST(CliSynth, SameOptionsGiveIdenticalFilesOfTheExpectedSize) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    // A record takes 1024 bytes and the header 128, so 2 x 3 records with a header make 6 * 1024 +
    // 128 = 6272 bytes.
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
    // The two runs differ only in the output's name, so anything in the bytes that depends on the
    // name, the time or an unseeded random number would make them differ.
    for (const char* name : {"a.dat", "b.dat"}) {
      std::vector<std::string> args{"synth"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      // All cases use the same folder, so from the second case on a.dat and b.dat exist already
      // and would be kept without --force.
      args.insert(args.end(), {"-o", (dir / name).string(), "--force"});
      const CliResult r = RunCli(args);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
      files.push_back(ReadBytes(dir / name));
    }
    EXPECT_EQ(files[0].size(), c.size);
    EXPECT_TRUE(files[0] == files[1]);
  }
}

TEST(CliSynth, WritesTheGeneratorsBytes) {
  TempDir dir;
  ASSERT_EQ(RunCli({"synth", "--nsets", "3", "--nhts", "4", "--header", "--seed", "9", "-o",
                    (dir / "s.dat").string()})
                .exitCode,
            0);
  // The generator is called here directly with the same sets, heights, header and seed, so the
  // file must hold its bytes unchanged: 12 * 1024 + 128 = 12416 of them.
  EXPECT_TRUE(ReadBytes(dir / "s.dat") == SyntheticSpectrumFile({3, 4, true, 9}));
  const std::string text = ReadText(dir / "s.dat").substr(0, 128);
  // The space after the seed belongs to the check: without it a header with seed=90 would pass
  // too.
  EXPECT_EQ(text.rfind("ORRIMAP synthetic spectrum nsets=3 nhts=4 seed=9 ", 0), 0u) << text;
}

// Both files have the default size, so a difference can only lie in their bytes, not in their
// length.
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
  // The load's warnings go to standard error, which must be empty here; the JSON is read from
  // standard output alone.
  EXPECT_TRUE(r.err.empty()) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // 4 x 5 records; the header's 128 bytes must not count as part of one.
  EXPECT_EQ(j["recInFile"], 20);
  EXPECT_EQ(j["negativeCount"], 0);
  // A minimum above zero also gives the ratio below a meaning: the largest value must be more than
  // 10000 times the smallest.
  EXPECT_GT(j["min"].get<double>(), 0.0);
  EXPECT_GT(j["max"].get<double>() / j["min"].get<double>(), 1e4);
  EXPECT_FALSE(j["secondMin"].is_null());
}

// The limit of 900 records applies to what is loaded, not to what the file holds or synth writes:
// 30 x 30 = 900 is accepted from a file of 2500, while 50 x 50 = 2500 is refused although all
// those records are there.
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
  // Exactly one record: the old text was replaced, with nothing of it left before or after the new
  // bytes.
  EXPECT_EQ(fs::file_size(file), 1024u);
}

// Synth does not create the folder "missing" for its output; the message has to pass on the
// system's reason, not just say that writing failed.
TEST(CliSynth, FolderThatDoesNotExistExitsOneWithTheSystemsReason) {
  TempDir dir;
  const CliResult r = RunCli({"synth", "-o", (dir / "missing" / "s.dat").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orrimap::cli_test
