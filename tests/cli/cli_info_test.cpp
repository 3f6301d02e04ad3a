// orrimap-cli info: what the load found, as text or JSON, and the load's messages on stderr.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "base/user_messages.h"
#include "cli/run_cli.h"
#include "data/load_messages.h"
#include "data/spectrum_dataset.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Three records of 2.0: record 1 has 1.0 at point 1 and -2.5 at point 2, record 2 has 4.0 at
// point 256. Record 3 holds -7.0, which a load of two records never reads.
std::vector<std::uint8_t> SmallFile() {
  return SpectrumBytes(3, 2.0f, {{1, 1, 1.0f}, {1, 2, -2.5f}, {2, 256, 4.0f}, {3, 1, -7.0f}});
}

class CliInfo : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = dir_ / name;
    WriteBytes(path, bytes);
    return path;
  }
  TempDir dir_;
};

TEST_F(CliInfo, TextOutputListsWhatTheLoadFound) {
  const fs::path file = Write("small.dat", SmallFile());
  const CliResult r = RunCli({"info", file.string(), "--nsets", "1", "--nhts", "2"});
  EXPECT_EQ(r.exitCode, 0);
  // The whole text is compared. Record 3 counts in "records in file" but not in the minimum, which
  // would be -7 had it been read. The second-lowest is the smallest value above the minimum: 1.0,
  // ahead of the 2.0 that fills the file.
  EXPECT_EQ(r.out, "file: " + file.string() +
                       "\n"
                       "records in file: 3\n"
                       "records loaded: 2 (NSET 1 x NHTS 2)\n"
                       "min: -2.5000E+00\n"
                       "max: 4.0000E+00\n"
                       "second-lowest: 1.0000E+00\n"
                       "negative values: 1\n");
  EXPECT_EQ(r.err, "Negative value data detected. at rec=1, index=2 value=-2.5000E+00\n");
}

TEST_F(CliInfo, JsonOutputIsOneObjectWithEveryKey) {
  const fs::path file = Write("small.dat", SmallFile());
  const CliResult r = RunCli({"info", file.string(), "--nsets", "1", "--nhts", "2", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The first newline is also the last character, so a reader can take the output line by line.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  const nlohmann::json expected = {
      {"file", file.string()},
      {"recInFile", 3},
      {"nsets", 1},
      {"nhts", 2},
      {"nrec", 2},
      {"min", -2.5},
      {"max", 4.0},
      {"secondMin", 1.0},
      {"minText", "-2.5000E+00"},
      {"maxText", "4.0000E+00"},
      {"negativeCount", 1},
  };
  // Comparing whole objects also catches an extra key, which checks of single keys would let
  // through.
  EXPECT_EQ(j, expected) << j.dump(2);
  EXPECT_EQ(r.err, "Negative value data detected. at rec=1, index=2 value=-2.5000E+00\n");
}

TEST_F(CliInfo, JsonNumbersKeepNineSignificantDigits) {
  // Nine significant digits are enough to bring back any single-precision value, which the casts
  // below test. The text form has only four decimals, so 123456.789 shows as 1.2346E+05.
  const fs::path file = Write("fine.dat", SpectrumBytes(1, 0.1f, {{1, 1, 1.0e-7f}, {1, 2, 123456.789f}}));
  const CliResult r = RunCli({"info", file.string(), "--nsets", "1", "--nhts", "1", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // Each number gives back the very single-precision value that was loaded.
  EXPECT_EQ(static_cast<float>(j["min"].get<double>()), 1.0e-7f);
  EXPECT_EQ(static_cast<float>(j["max"].get<double>()), 123456.789f);
  EXPECT_EQ(static_cast<float>(j["secondMin"].get<double>()), 0.1f);
  EXPECT_EQ(j["maxText"], "1.2346E+05");
}

// -0.0 is not negative: no message, not counted.
TEST_F(CliInfo, NegativeValuesAreReportedInRecordThenPointOrder) {
  // The changes are given out of order, with record 2 first, so the order of the messages can't
  // simply be the order of this list.
  const fs::path file = Write(
      "neg.dat", SpectrumBytes(2, 1.0f, {{2, 5, -1.0f}, {1, 200, -3.0f}, {1, 3, -0.5f}, {1, 4, -0.0f}}));
  const CliResult r = RunCli({"info", file.string(), "--nsets", "2", "--nhts", "1", "--json"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "Negative value data detected. at rec=1, index=3 value=-5.0000E-01\n"
            "Negative value data detected. at rec=1, index=200 value=-3.0000E+00\n"
            "Negative value data detected. at rec=2, index=5 value=-1.0000E+00\n");
  // Four points are changed but three counted; -0.0 compares equal to zero.
  EXPECT_EQ(nlohmann::json::parse(r.out)["negativeCount"], 3);
}

TEST_F(CliInfo, WithoutASecondLowestValueTextSaysNoneAndJsonNull) {
  // With one value throughout, the minimum is also the maximum and no value lies above it.
  const fs::path file = Write("flat.dat", SpectrumBytes(1, 3.0f));
  const CliResult text = RunCli({"info", file.string(), "--nsets", "1", "--nhts", "1"});
  EXPECT_EQ(text.exitCode, 0);
  // The newlines at both ends make this match a whole line.
  EXPECT_NE(text.out.find("\nsecond-lowest: none\n"), std::string::npos) << text.out;
  const CliResult json = RunCli({"info", file.string(), "--nsets", "1", "--nhts", "1", "--json"});
  EXPECT_TRUE(nlohmann::json::parse(json.out)["secondMin"].is_null()) << json.out;
}

TEST_F(CliInfo, InfiniteExtremesAreJsonNullWithTheirText) {
  const fs::path file = Write("inf.dat", SpectrumBytes(1, 1.0f, {{1, 1, kInf}, {1, 2, -kInf}}));
  const CliResult r = RunCli({"info", file.string(), "--nsets", "1", "--nhts", "1", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // JSON has no way to write infinity, so the numbers are null and the text fields carry it. Minus
  // infinity still counts as a negative value, and 1.0 is the lowest value above it.
  EXPECT_TRUE(j["min"].is_null());
  EXPECT_TRUE(j["max"].is_null());
  EXPECT_EQ(j["minText"], "-Inf");
  EXPECT_EQ(j["maxText"], "+Inf");
  EXPECT_EQ(j["secondMin"], 1.0);
  EXPECT_EQ(j["negativeCount"], 1);
}

TEST_F(CliInfo, HeaderBlockIsSkippedAndRelativeNamesBecomeFullPaths) {
  // The last argument puts a header block in front of the records. It must not be counted as a
  // record, so recInFile stays 2.
  Write("head.dat", SpectrumBytes(2, 1.0f, {{1, 1, 0.5f}}, true));
  const CliResult r = RunCli({"info", "head.dat", "--nsets", "2", "--nhts", "1", "--json"}, dir_.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // canonical also resolves symbolic links, so the expected path holds where the temporary folder
  // is reached through one.
  EXPECT_EQ(j["file"], fs::canonical(dir_ / "head.dat").string());
  EXPECT_EQ(j["recInFile"], 2);
  EXPECT_EQ(j["min"], 0.5);
}

TEST_F(CliInfo, FailedLoadsExitOneWithTheLoadsMessageAndPrintNothing) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: no file is written
    std::vector<std::string> dims;
    std::string err;
  };
  std::vector<std::uint8_t> thousand(1000, 0);
  // The 31x30 file holds a single record, yet the message is about the limit, so the limit is
  // checked before the record count. A NaN fails the load, unlike the infinities that the test
  // above accepts. An empty dims list leaves the default dimensions, which ask for 225 records.
  const Case cases[] = {
      {"no such file", {}, {}, "Error: The file does not exist.\n"},
      {"size 1000", thousand, {}, "Error: Unexpected file size.\n"},
      {"too few records",
       SpectrumBytes(3, 1.0f),
       {},
       MessageOnOneLine(load_messages::RecordCount(225, 3)) + "\n"},
      {"NaN",
       SpectrumBytes(1, 1.0f, {{1, 7, std::numeric_limits<float>::quiet_NaN()}}),
       {"--nsets", "1", "--nhts", "1"},
       "Error: Data convert error.\n"},
      {"31x30 records",
       SpectrumBytes(1, 1.0f),
       {"--nsets", "31", "--nhts", "30"},
       MessageOnOneLine(TooManyRecordsMessage(930)) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / (std::string(c.name) + ".dat");
    if (!c.bytes.empty()) WriteBytes(file, c.bytes);
    // --json must not change a failure: the message stays plain text on standard error, and no
    // half-made object is printed.
    for (bool json : {false, true}) {
      std::vector<std::string> args{"info", file.string()};
      args.insert(args.end(), c.dims.begin(), c.dims.end());
      if (json) args.push_back("--json");
      const CliResult r = RunCli(args);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, c.err);
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
}

TEST_F(CliInfo, AFolderIsNotASpectrumFile) {
  const CliResult r = RunCli({"info", dir_.path().string()});
  EXPECT_EQ(r.exitCode, 1);
  // The folder does exist, but it gets the same message as a missing file.
  EXPECT_EQ(r.err, "Error: The file does not exist.\n");
}

}  // namespace
}  // namespace orrimap::cli_test
