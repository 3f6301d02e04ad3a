// One rule for an output that exists, in every command that writes files: without --force it is
// left alone with one message, with --force it is replaced (as the viewer's Yes to "Overwrite?").
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "tests/support/write_targets.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;
using test_support::FolderEntries;

// A command that writes, on the input "{in}" (in.tl, 2 x 2 records), its output OUT; `out` is
// where OUT lies in the folder; `batch` when it runs on several files, whose messages carry the
// file's name.
struct Command {
  const char* name;
  std::vector<std::string> args;
  const char* out;
  bool batch;
};

const Command kCommands[] = {
    {"export", {"export", "{in}", "--nsets", "2", "--nhts", "2", "-o", "{out}"}, "in.ASC", false},
    {"export of several files",
     {"export", "{in}", "{other}", "--nsets", "2", "--nhts", "2", "-o", "{dir}"},
     "in.ASC",
     true},
    {"synth", {"synth", "--nsets", "2", "--nhts", "2", "-o", "{out}"}, "in.ASC", false},
    {"convert",
     {"convert", "{in}", "--nsets", "2", "--nhts", "2", "--to", "netcdf", "-o", "{out}"},
     "in.nc",
     false},
    {"moments", {"moments", "{in}", "--nsets", "2", "--nhts", "2", "-o", "{out}"}, "in.csv", false},
    {"convert of several files, beside them",
     {"convert", "{in}", "{other}", "--nsets", "2", "--nhts", "2", "--to", "netcdf"},
     "in.nc",
     true},
};

class CliOverwrite : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_ / "in.tl", SpectrumBytes(4, 2.0f, {{1, 3, 7.0f}}));
    WriteBytes(dir_ / "other.tl", SpectrumBytes(4, 3.0f, {{2, 5, 9.0f}}));
  }
  CliResult Run(const Command& c, const std::string& out, bool force) const {
    const std::map<std::string, std::string> names{{"{in}", dir_.File("in.tl")},
                                                   {"{other}", dir_.File("other.tl")},
                                                   {"{out}", out},
                                                   {"{dir}", dir_.File("")}};
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(names.count(a) ? names.at(a) : a);
    if (force) args.push_back("--force");
    return RunCli(args);
  }
  TempDir dir_;
};

TEST_F(CliOverwrite, AnExistingOutputIsKeptWithOneMessageWithoutForceAndReplacedWithIt) {
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.name);
    const std::string out = dir_.File(c.out);
    WriteText(out, "old");
    const std::set<std::string> before = FolderEntries(dir_.path());

    const CliResult kept = Run(c, out, false);
    EXPECT_EQ(kept.exitCode, 1);
    const std::string message =
        "Error: " + out + " already exists; nothing written (use --force to overwrite it).\n";
    EXPECT_EQ(kept.err, (c.batch ? dir_.File("in.tl") + ": " : std::string()) + message);
    EXPECT_EQ(ReadText(out), "old");
    // Of several files, the others are written all the same.
    if (c.batch) {
      EXPECT_GT(FolderEntries(dir_.path()).size(), before.size());
      for (const std::string& name : FolderEntries(dir_.path()))
        if (!before.count(name)) fs::remove(dir_ / name);
    }
    EXPECT_EQ(FolderEntries(dir_.path()), before);

    const CliResult replaced = Run(c, out, true);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_NE(ReadText(out), "old");
    for (const std::string& name : FolderEntries(dir_.path()))
      if (name != "in.tl" && name != "other.tl") fs::remove(dir_ / name);
  }
}

TEST_F(CliOverwrite, ALinkCountsAsTheFileItLeadsTo) {
  for (const Command& c : kCommands) {
    if (c.batch) continue;  // outputs of several files get their names from the files
    SCOPED_TRACE(c.name);
    const std::string link = dir_.File("link");
    const std::string target = dir_.File("target");
    // To a file: kept without --force.
    WriteText(target, "old");
    fs::create_symlink(target, link);
    const CliResult kept = Run(c, link, false);
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.err,
              "Error: " + link + " already exists; nothing written (use --force to overwrite it).\n");
    EXPECT_EQ(ReadText(target), "old");
    // Leading nowhere: nothing is replaced, the file it names is written and the link stays.
    fs::remove(target);
    const CliResult written = Run(c, link, false);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_regular_file(target));
    fs::remove(link);
    fs::remove(target);
  }
}

}  // namespace
}  // namespace orrimap::cli_test
