// The exit status of orrimap-cli: 0 success (warnings allowed), 1 load or export failure,
// 2 a bad command line.
#include <gtest/gtest.h>

#include "base/user_messages.h"
#include "cli/run_cli.h"
#include "data/spectrum_dataset.h"

namespace orrimap::cli_test {
namespace {

// Writes two small spectrum files to a temporary folder, runs the command line on them and
// compares the exit status and standard error with a table of cases. The table's arguments name
// the folder as "{dir}", and Expand puts in the real path just before RunCli gets them. GoogleTest
// builds the fixture anew for each test, so SetUp writes the files again each time. Two further
// tests need no files and check that the version and the help texts go to standard output.
class CliExitStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Record 4 holds a 0.0 and record 2 a 3.0 among the ones, so the minimum and maximum differ. A
    // flat file would make the default normalized export refuse with a zero divisor, and "export
    // of a good file" would no longer exit 0.
    WriteBytes(dir_ / "small.dat", SpectrumBytes(4, 1.0f, {{4, 1, 0.0f}, {2, 7, 3.0f}}));
    // Exactly 900 records, so a 30x30 load uses the whole file, while 31x30 and 30x31 ask for 930
    // and go over the limit.
    WriteBytes(dir_ / "900.dat", SpectrumBytes(900, 1.0f, {{900, 256, 2.0f}}));
  }
  // "{dir}" in an argument stands for the test's folder.
  std::vector<std::string> Expand(std::vector<std::string> args) const {
    // args is a copy, so the table keeps its placeholders. Only the first "{dir}" in each argument
    // is replaced; 5 is its length.
    for (std::string& a : args)
      if (auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir_.path().string());
    return args;
  }
  TempDir dir_;
};

TEST_F(CliExitStatus, Table) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* errContains;  // in standard error, or nullptr
  };
  // Held in a named string because a case below keeps its c_str(); a temporary would leave that
  // pointer dangling by the time the loop reads it.
  const std::string tooMany = MessageOnOneLine(TooManyRecordsMessage(930));
  // Each dimension is checked on the command line, where 0 and 51 give status 2, but the product
  // is checked at load: 31 and 30 both pass as options, and their 930 records give status 1.
  // Without dimensions the load asks for 225 records, which the 4 of small.dat can't fill.
  const Case cases[] = {
      {"version", {"--version"}, 0, nullptr},
      {"help", {"--help"}, 0, nullptr},
      {"help of a subcommand", {"export", "--help"}, 0, nullptr},
      {"info of a good file", {"info", "{dir}/small.dat", "--nsets", "2", "--nhts", "2"}, 0, nullptr},
      {"export of a good file",
       {"export", "{dir}/small.dat", "--nsets", "2", "--nhts", "2", "-o", "{dir}/out.asc"},
       0,
       nullptr},
      {"synth", {"synth", "--nsets", "1", "--nhts", "1", "-o", "{dir}/s.dat"}, 0, nullptr},
      {"30x30 is exactly 900 records",
       {"info", "{dir}/900.dat", "--nsets", "30", "--nhts", "30"},
       0,
       nullptr},

      {"31x30 is over 900 records",
       {"info", "{dir}/900.dat", "--nsets", "31", "--nhts", "30"},
       1,
       tooMany.c_str()},
      {"export 30x31 is over 900 records",
       {"export", "{dir}/900.dat", "--nsets", "30", "--nhts", "31", "-o", "{dir}/o.asc"},
       1,
       "exceeds the viewer's limit"},
      {"missing file", {"info", "{dir}/none.dat"}, 1, "Error: The file does not exist.\n"},
      {"fewer records than asked", {"info", "{dir}/small.dat"}, 1, "(must be NSets*NHts=225<=4)"},
      {"export of a missing file", {"export", "{dir}/none.dat", "-o", "{dir}/o.asc"}, 1, "does not exist"},

      {"no subcommand", {}, 2, "subcommand is required"},
      {"unknown subcommand", {"frobnicate"}, 2, nullptr},
      {"unknown option", {"info", "{dir}/small.dat", "--bogus"}, 2, "--bogus"},
      {"info without a file", {"info"}, 2, "FILE"},
      {"option without its value", {"info", "{dir}/small.dat", "--nsets"}, 2, nullptr},
      {"nsets 0", {"info", "{dir}/small.dat", "--nsets", "0"}, 2, "--nsets"},
      {"nsets 51", {"info", "{dir}/small.dat", "--nsets", "51"}, 2, "--nsets"},
      {"nhts 0", {"info", "{dir}/small.dat", "--nhts", "0"}, 2, "--nhts"},
      {"nhts 51", {"info", "{dir}/small.dat", "--nhts", "51"}, 2, "--nhts"},
      {"nsets not a number", {"info", "{dir}/small.dat", "--nsets", "two"}, 2, "--nsets"},
      {"export without -o", {"export", "{dir}/small.dat", "--nsets", "2", "--nhts", "2"}, 2, "--output"},
      {"export nsets 51", {"export", "{dir}/small.dat", "--nsets", "51", "-o", "{dir}/o.asc"}, 2, "--nsets"},
      {"set beyond NSets",
       {"export", "{dir}/small.dat", "--nsets", "2", "--nhts", "2", "--set", "3", "-o", "{dir}/o.asc"},
       2,
       "--set"},
      {"set 0",
       {"export", "{dir}/small.dat", "--nsets", "2", "--nhts", "2", "--set", "0", "-o", "{dir}/o.asc"},
       2,
       "--set"},
      {"height beyond NHts",
       {"export", "{dir}/small.dat", "--nsets", "2", "--nhts", "2", "--height", "3", "-o", "{dir}/o.asc"},
       2,
       "--height"},
      {"set beyond NSets is found before the missing file",
       {"export", "{dir}/none.dat", "--nsets", "2", "--set", "3", "-o", "{dir}/o.asc"},
       2,
       "--set"},
      {"unknown region",
       {"export", "{dir}/small.dat", "--region", "half", "-o", "{dir}/o.asc"},
       2,
       "--region"},
      {"synth without -o", {"synth"}, 2, "--output"},
      {"synth nhts 51", {"synth", "--nhts", "51", "-o", "{dir}/s2.dat"}, 2, "--nhts"},
      {"synth negative seed", {"synth", "--seed", "-1", "-o", "{dir}/s3.dat"}, 2, "--seed"},
      {"synth seed beyond 64 bits",
       {"synth", "--seed", "18446744073709551616", "-o", "{dir}/s4.dat"},
       2,
       "--seed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(Expand(c.args));
    EXPECT_EQ(r.exitCode, c.status) << r.err;
    if (c.errContains) {
      EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    }
    // A refused command line must leave standard output empty, since a caller may be piping it
    // into a file.
    if (c.status == 2) {
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
}

TEST_F(CliExitStatus, UsageErrorsLoadNothingAndWriteNothing) {
  // Height 9 is beyond the 2 heights and the rest is valid, so the refusal can come only from that
  // check.
  const CliResult r = RunCli(Expand({"export", "{dir}/small.dat", "--nsets", "2", "--nhts", "2", "--height",
                                     "9", "-o", "{dir}/never.asc"}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.asc"));
}

TEST(CliVersion, PrintsTheVersionOnStandardOutput) {
  const CliResult r = RunCli({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("orrimap-cli ") + ORRIMAP_VERSION + "\n");
  EXPECT_TRUE(r.err.empty());
}

TEST(CliHelp, EverySubcommandHasHelpOnStandardOutput) {
  for (const char* sub : {"info", "export", "synth"}) {
    SCOPED_TRACE(sub);
    // Help is asked for without the arguments a subcommand otherwise requires, such as the file of
    // info, so --help has to win over the missing-argument error.
    const CliResult r = RunCli({sub, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find(std::string("Usage: orrimap-cli ") + sub), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
  }
}

}  // namespace
}  // namespace orrimap::cli_test
