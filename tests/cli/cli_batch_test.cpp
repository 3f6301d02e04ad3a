// Several files in one call of orrimap-cli: order, failures, lists, shards and JSON Lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "base/user_messages.h"
#include "cli/run_cli.h"
#include "data/load_messages.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

// Runs the command line on several files at once through RunCli and checks the exit code, stdout
// and stderr of info, moments and export. CliBatch fills a temporary folder with nine good files
// that differ in their maximum, plus one that is too short. Info builds the arguments and
// MaxOfEachLine turns the JSON output back into those numbers, so order and failures can be
// compared as a list of integers. CliBatchExport adds export on the same folder and takes the
// export of one file alone as its reference. A failed file gives exit code 1, and a refused
// command line gives 2.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each good file holds 1 x 2 records whose maximum is its number: the output tells which file
// it came from. bad.tl is too short.
class CliBatch : public ::testing::Test {
 protected:
  // The numbers 1 to 9 lie above the 0.5 given for the rest, so each file's own number is its
  // maximum. bad.tl gets one record where Info asks for 1 x 2.
  void SetUp() override {
    for (int i = 1; i <= 9; ++i)
      WriteBytes(dir_ / Name(i), SpectrumBytes(2, 0.5f, {{2, 3, static_cast<float>(i)}}));
    WriteBytes(dir_ / "bad.tl", SpectrumBytes(1, 0.5f));
  }
  static std::string Name(int i) { return "f" + std::to_string(i) + ".tl"; }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  // Only builds the arguments; the caller passes them to RunCli. The extra options come last, so
  // Info({Name(2)}, {"-j", "4"}) gives info, the full path of f2.tl, the sizes, --quiet, -j 4.
  std::vector<std::string> Info(std::vector<std::string> files, std::vector<std::string> extra) const {
    std::vector<std::string> args{"info"};
    for (const std::string& f : files) args.push_back(File(f));
    args.insert(args.end(), {"--nsets", "1", "--nhts", "2", "--quiet"});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // The "max" of each JSON line, or -1 for an "error" line; every line must be an object.
  static std::vector<int> MaxOfEachLine(const std::string& out) {
    std::vector<int> maxima;
    for (const std::string& line : Lines(out)) {
      // parse throws on anything that is not JSON, an empty line included, so a stray blank line
      // in the output fails the test.
      const nlohmann::json j = nlohmann::json::parse(line);
      maxima.push_back(j.contains("error") ? -1 : static_cast<int>(j["max"].get<double>()));
    }
    return maxima;
  }
  TempDir dir_;
};

TEST_F(CliBatch, InfoOfSeveralFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> extra;
    int status;
    std::vector<int> maxima;  // of the JSON lines, -1 for a failed file
  };
  const std::vector<std::string> nine{Name(1), Name(2), Name(3), Name(4), Name(5),
                                      Name(6), Name(7), Name(8), Name(9)};
  // A shard k/N takes every Nth file beginning with the kth: of nine files 2/4 takes the 2nd and
  // 6th, and 4/4 the 4th and 8th. A shard that gets no file still succeeds, with no output.
  const Case cases[] = {
      {"one thread", nine, {"-j", "1"}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"order kept by four threads", nine, {"-j", "4"}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"more threads than files", {Name(3), Name(1)}, {"-j", "16"}, 0, {3, 1}},
      {"a failing file in the middle",
       {Name(1), Name(2), "bad.tl", Name(4), "missing.tl", Name(6)},
       {"-j", "3"},
       1,
       {1, 2, -1, 4, -1, 6}},
      {"the same file twice", {Name(2), Name(2)}, {}, 0, {2, 2}},
      {"shard 2/4", nine, {"--shard", "2/4"}, 0, {2, 6}},
      {"shard 4/4", nine, {"--shard", "4/4"}, 0, {4, 8}},
      {"one file in a shard of one is still a batch", {Name(5)}, {"--shard", "1/1"}, 0, {5}},
      {"a shard left empty", {Name(1)}, {"--shard", "2/3"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(Info(c.files, c.extra));
    // The lambda is called on the spot and adds --json to a copy, since the case itself is const.
    // Each case thus runs twice, once as text and once as JSON.
    const CliResult json = RunCli(Info(c.files, [&] {
      auto e = c.extra;
      e.push_back("--json");
      return e;
    }()));
    EXPECT_EQ(json.exitCode, c.status) << json.err;
    EXPECT_EQ(MaxOfEachLine(json.out), c.maxima) << json.out;
    // The choice of output format must not change what goes to stderr.
    EXPECT_EQ(json.err, r.err);
    // Text: one block per good file, in the same order, a blank line between two.
    EXPECT_EQ(r.exitCode, c.status);
    std::vector<std::string> maxLines;
    for (const std::string& line : Lines(r.out))
      if (line.rfind("max: ", 0) == 0) maxLines.push_back(line);
    std::size_t good = 0;
    // Each maximum above 0 adds one and a -1 adds nothing: {1, 2, -1, 4, -1, 6} gives 4.
    for (int m : c.maxima) good += m > 0;
    EXPECT_EQ(maxLines.size(), good) << r.out;
    // A block has 7 lines, and a blank line stands between two blocks: nine files give 63 + 8 = 71
    // lines. Zero is treated apart because the unsigned good - 1 would wrap.
    EXPECT_EQ(Lines(r.out).size(), good == 0 ? 0 : good * 7 + good - 1) << r.out;
  }
}

TEST_F(CliBatch, TextBlocksHaveNoBlankLineBeforeTheFirstWhicheverFilesFail) {
  // The text of info and moments: the good files' blocks as each prints alone, a blank line
  // between two and none before the first or after the last, whichever files fail and however
  // many threads run.
  const std::vector<std::vector<std::string>> commands{{"info"}, {"moments"}, {"moments", "--time", "mtime"}};
  struct Case {
    const char* name;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"the first fails", {"bad.tl", Name(1), Name(2)}},
      {"the first two fail", {"missing.tl", "bad.tl", Name(3)}},
      {"one in the middle fails", {Name(1), "bad.tl", Name(2)}},
      {"the last fails", {Name(1), Name(2), "bad.tl"}},
      {"every file fails", {"bad.tl", "missing.tl"}},
      {"none fails", {Name(1), Name(2), Name(3)}},
  };
  for (const std::vector<std::string>& command : commands) {
    // The first word of the command goes before the files and its remaining words go to the end,
    // so {"moments", "--time", "mtime"} becomes moments, the files, the sizes and jobs, then
    // --time mtime.
    const auto args = [&](const std::vector<std::string>& files, const char* jobs) {
      std::vector<std::string> a{command.front()};
      for (const std::string& f : files) a.push_back(File(f));
      a.insert(a.end(), {"--nsets", "1", "--nhts", "2", "-j", jobs});
      a.insert(a.end(), command.begin() + 1, command.end());
      return a;
    };
    for (const Case& c : cases) {
      std::string expected;
      int status = 0;
      for (const std::string& f : c.files) {
        // A failing file changes the exit code but leaves no trace in the expected text.
        if (f == "bad.tl" || f == "missing.tl") {
          status = 1;
          continue;
        }
        // The separator depends on text already collected and not on the position in the list. For
        // bad.tl, f1, f2 the result is block 1, a blank line, block 2.
        if (!expected.empty()) expected += "\n";
        expected += RunCli(args({f}, "1")).out;
      }
      for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(command.size() > 1 ? "moments --time mtime" : command.front());
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(std::string("-j ") + jobs);
        const CliResult r = RunCli(args(c.files, jobs));
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.exitCode, status);
      }
    }
  }
}

TEST_F(CliBatch, AFailedFilesMessagesGoToStandardErrorAfterItsNameAndIntoItsJsonLine) {
  const CliResult r = RunCli(Info({Name(1), "bad.tl", Name(3)}, {"--json", "-j", "2"}));
  EXPECT_EQ(r.exitCode, 1);
  const std::string bad = File("bad.tl");
  // Two records were asked for and one is there. The text is brought onto one line because stderr
  // gives each message a line of its own after the file name.
  const std::string message = MessageOnOneLine(load_messages::RecordCount(2, 1));
  EXPECT_EQ(r.err, bad + ": " + message + "\n");
  // The failed file keeps its place among the JSON lines, so the second file given is on the line
  // with index 1.
  const nlohmann::json j = nlohmann::json::parse(Lines(r.out)[1]);
  // The inner braces make "error" an array holding one string, as a file can have several
  // messages.
  const nlohmann::json expected = {{"file", bad}, {"error", {message}}};
  EXPECT_EQ(j, expected);
}

TEST_F(CliBatch, FilesFromAListOrStandardInputFollowTheFilesNamed) {
  // The blank line and the "\r" are there on purpose: the blank one must not count as a file, and
  // a "\r" left on the second name would make it a file that does not exist.
  WriteText(dir_ / "list.txt", File(Name(4)) + "\n\n" + File(Name(2)) + "\r\n");
  const CliResult fromFile = RunCli(Info({Name(7)}, {"--files-from", File("list.txt"), "--json"}));
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // f7 is named on the command line and comes first, then the list in its own order, unsorted.
  EXPECT_EQ(MaxOfEachLine(fromFile.out), (std::vector<int>{7, 4, 2}));

  // The same list arrives through standard input, which "-" stands for, with no file named
  // besides.
  const CliResult fromStdin = RunCliWithInput(Info({}, {"--files-from", "-", "--json"}), dir_ / "list.txt");
  EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
  EXPECT_EQ(MaxOfEachLine(fromStdin.out), (std::vector<int>{4, 2}));

  // A list that cannot be read is a failure at run time with exit code 1, not a usage error.
  const CliResult missing = RunCli(Info({}, {"--files-from", File("none.txt")}));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.out, "");
}

TEST_F(CliBatch, ShardsOfAListAreDisjointAndTogetherTheWholeList) {
  std::string list;
  for (int i = 1; i <= 9; ++i) list += File(Name(i)) + "\n";
  WriteText(dir_ / "list.txt", list);
  // With 9 shards each gets one file; with 11 the last two get none and must still exit with 0.
  for (int n : {1, 2, 4, 9, 11}) {
    SCOPED_TRACE(n);
    // A multiset keeps duplicates, so a file handed to two shards shows up as well as one that is
    // left out.
    std::multiset<int> seen;
    for (int k = 1; k <= n; ++k) {
      const std::string shard = std::to_string(k) + "/" + std::to_string(n);
      const CliResult r = RunCli(Info({}, {"--files-from", File("list.txt"), "--shard", shard, "--json"}));
      ASSERT_EQ(r.exitCode, 0) << r.err;
      for (int m : MaxOfEachLine(r.out)) seen.insert(m);
    }
    EXPECT_EQ(seen, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

TEST_F(CliBatch, UsageErrorsRunNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* errContains;
  };
  // The shard number runs from 1 to N, so 0/3 and 4/3 lie just outside at either end. The message
  // names --jobs even when the option was given as -j.
  const Case cases[] = {
      {"no file and no list", {"info", "--json"}, "FILE"},
      {"shard 0 of 3", Info({Name(1), Name(2)}, {"--shard", "0/3"}), "--shard"},
      {"shard 4 of 3", Info({Name(1), Name(2)}, {"--shard", "4/3"}), "--shard"},
      {"shard without N", Info({Name(1), Name(2)}, {"--shard", "2"}), "--shard"},
      {"no jobs", Info({Name(1), Name(2)}, {"-j", "0"}), "--jobs"},
      {"jobs not a number", Info({Name(1), Name(2)}, {"--jobs", "many"}), "--jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliBatch, NoProgressLineWhenStandardErrorIsNotATerminal) {
  // The arguments are written out because Info adds --quiet, and with that option an empty stderr
  // would prove nothing about the terminal check.
  const CliResult r = RunCli({"info", File(Name(1)), File(Name(2)), "--nsets", "1", "--nhts", "2"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace orrimap::cli_test

namespace orrimap::cli_test {
namespace {

class CliBatchExport : public CliBatch {
 protected:
  // Unlike Info this runs the command at once. File names are taken relative to the test folder,
  // but an output path in extra must be complete.
  CliResult Export(std::vector<std::string> files, std::vector<std::string> extra) const {
    std::vector<std::string> args{"export"};
    for (const std::string& f : files) args.push_back(File(f));
    args.insert(args.end(), {"--nsets", "1", "--nhts", "2", "--region", "all"});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  // What export of one file to a file of its own writes.
  std::string ExportedAlone(int i) const {
    const fs::path out = dir_ / ("alone" + std::to_string(i) + ".asc");
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(Export({Name(i)}, {"-o", out.string()}).exitCode, 0);
    return ReadText(out);
  }
};

TEST_F(CliBatchExport, EachFileGoesIntoTheFolderUnderTheDialogsName) {
  // The folder does not exist yet; the "/" at the end of the -o argument makes it a folder and
  // export creates it. The input f1.tl becomes f1.ASC inside.
  const fs::path out = dir_ / "out";
  const CliResult r = Export({Name(1), Name(2), Name(3)}, {"-j", "2", "-o", out.string() + "/"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReadText(out / ("f" + std::to_string(i) + ".ASC")), ExportedAlone(i));
  }
  // One FILE and a name ending in "/": into the folder too.
  const CliResult one = Export({Name(4)}, {"-o", out.string() + "/"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(ReadText(out / "f4.ASC"), ExportedAlone(4));
}

TEST_F(CliBatchExport, OutputNamesThatClashAreRefusedBeforeAnythingIsWritten) {
  // Prepares the clashes: a second f2.tl in another folder, an f3.dat that shares its stem with
  // f3.tl, and an f5.ASC that carries the name f5.tl would be exported to.
  fs::create_directory(dir_ / "other");
  WriteBytes(dir_ / "other" / Name(2), SpectrumBytes(2, 0.5f));
  WriteBytes(dir_ / "f3.dat", SpectrumBytes(2, 0.5f));
  WriteText(dir_ / "f5.ASC", "keep");
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string out;
    const char* errContains;
  };
  const Case cases[] = {
      {"the same name in two folders", {Name(1), Name(2), "other/" + Name(2)}, "new", "f2.ASC"},
      {"two extensions of one name", {Name(3), "f3.dat"}, "new", "f3.ASC"},
      {"the same file twice", {Name(1), Name(1)}, "new", "f1.ASC"},
      {"an output that is one of the inputs", {Name(5), "f5.ASC"}, ".", "one of the files"},
      {"several files to standard output", {Name(1), Name(2)}, "-", "standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "-" must stay as it is, since joined to the folder it would be an ordinary path.
    const std::string out = c.out == "-" ? c.out : File(c.out);
    // With --force given, so the refusals hold even where overwriting is allowed.
    const CliResult r = Export(c.files, {"--force", "-o", out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    // The check comes before any output: the folder "new" is not even created, and f5.ASC keeps
    // its text.
    EXPECT_FALSE(fs::exists(dir_ / "new"));
    EXPECT_FALSE(fs::exists(dir_ / "f1.ASC"));
    EXPECT_EQ(ReadText(dir_ / "f5.ASC"), "keep");
  }
}

TEST_F(CliBatchExport, AnExistingOutputNeedsForceAndStopsNoOtherFile) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  WriteText(out / "f2.ASC", "old");
  // Without --force the existing f2.ASC fails f2 alone: f1 and f3 are still written and the exit
  // code is 1, not the 2 of a name clash.
  const CliResult r = Export({Name(1), Name(2), Name(3)}, {"-o", out.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(ReadText(out / "f2.ASC"), "old");
  EXPECT_TRUE(fs::exists(out / "f1.ASC"));
  EXPECT_TRUE(fs::exists(out / "f3.ASC"));
  // rfind with position 0 tests whether the text begins with the prefix, here the full name of the
  // input and not of the output.
  EXPECT_EQ(r.err.rfind(File(Name(2)) + ": Error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;

  // By now all three outputs exist, two of them from the run before, so --force has to replace
  // each one.
  const CliResult forced = Export({Name(1), Name(2), Name(3)}, {"--force", "-o", out.string()});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(ReadText(out / "f2.ASC"), ExportedAlone(2));
}

}  // namespace
}  // namespace orrimap::cli_test
