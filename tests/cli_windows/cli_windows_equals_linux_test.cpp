// The Windows orrimap-cli (run under Wine) against this system's on the same files: the same
// output, files, messages and exit statuses. scripts/windows runs it with ORRIMAP_WINDOWS_CLI
// (orrimap-cli.exe) and ORRIMAP_WINE (wine64) set; without them every test is skipped.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/whole_files.h"

namespace orrimap {
namespace {

using test_support::ReadText;
using test_support::TempDir;

struct Result {
  // Stays -1 unless the shell exited normally. A real exit status lies in 0..255, so -1 cannot be
  // mistaken for one.
  int status = -1;
  std::string out;
  std::string err;
};

// Makes one shell word of `text`. Nothing is special between single quotes but the quote itself,
// so each one closes the word, adds an escaped quote and opens the word again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What is compared besides the exit status and standard error.
enum class Compare {
  Output,             // standard output as it is
  OutputButPathLine,  // standard output less info's "file: " line (the full path is each system's)
  JsonButFile,        // the JSON objects less the key "file"
  OutputFile,         // the bytes of the file each wrote ({out} in the arguments)
  CsvButFile,         // CSV lines less their first field (moments' file, the full path)
};

struct Case {
  const char* name;
  // Goes to the shell unquoted, which splits it at spaces; a name holding a space or a shell
  // character would need quotes of its own here.
  std::string args;  // {out}: a file of each system's own
  Compare compare;
};

class CliWindowsEqualsLinux : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT in here also keeps the test's body from running, so the tests can
  // rely on both programs and all the input files being there.
  void SetUp() override {
    const char* exe = std::getenv("ORRIMAP_WINDOWS_CLI");
    const char* wine = std::getenv("ORRIMAP_WINE");
    if (exe == nullptr || wine == nullptr) GTEST_SKIP() << "ORRIMAP_WINDOWS_CLI and ORRIMAP_WINE not set";
    // Two words already quoted, the program and its first argument; Run puts them in the command
    // as they are, and quoting them again would make one word of them.
    windows_ = Quoted(wine) + " " + Quoted(exe);
    linux_ = Quoted(ORRIMAP_CLI_PATH);
    // The files both are given, written by this system's CLI.
    ASSERT_EQ(Run(linux_, "synth --nsets 5 --nhts 6 --header --seed 7 -o a.tl").status, 0);
    // 3 x 3 = 9 records without a header, beside the 5 x 6 = 30 with one in a.tl, so both forms of
    // file are read.
    ASSERT_EQ(Run(linux_, "synth --nsets 3 --nhts 3 -o b.tl").status, 0);
    // 1000 bytes are less than one record of 1024, so no dimensions fit this file, with a header
    // of 128 bytes or without.
    test_support::WriteText(dir_ / "wrong.tl", std::string(1000, 'x'));
    test_support::WriteText(dir_ / "exists.asc", "kept");
    std::filesystem::create_directory(dir_ / "folder.asc");
  }

  // Changes into the test's folder first, so relative names in `args` and the two captured files
  // all land there. Every run overwrites stdout.txt and stderr.txt, so runs must follow one
  // another and each result is read before the next. With standard input from /dev/null a program
  // cannot wait for an answer.
  Result Run(const std::string& program, const std::string& args) {
    const std::string command = "cd " + Quoted(dir_.path().string()) + " && " + program + " " + args +
                                " >stdout.txt 2>stderr.txt </dev/null";
    const int raw = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not the exit status: on Linux an exit with 1 arrives as
    // 256, and WEXITSTATUS makes it 1 again.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(dir_ / "stdout.txt");
    r.err = ReadText(dir_ / "stderr.txt");
    return r;
  }

  // The folder in messages as each system names it, made one.
  std::string SameFolder(std::string text) const {
    // Wine shows the root folder as drive Z:, so /tmp/t/a.tl is Z:\tmp\t\a.tl to the Windows
    // program. Both come out as <folder>/a.tl. The separator after the folder is part of what is
    // replaced, since it differs too.
    const std::string posix = dir_.path().string();
    std::string windows = "Z:" + posix;
    for (char& c : windows) c = c == '/' ? '\\' : c;
    for (const std::string& folder : {windows + "\\", posix + "/"}) {
      for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<folder>/");
    }
    return text;
  }

  // Drops the lines that begin with "file: "; the same words further along a line do not count.
  // The other lines keep their newline, so a missing last newline still shows as a difference.
  static std::string WithoutPathLine(const std::string& text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // One past the newline, or the end of the text for a last line without one, so `start` moves
      // on in every round and the loop ends.
      end = end == std::string::npos ? text.size() : end + 1;
      const std::string line = text.substr(start, end - start);
      if (line.rfind("file: ", 0) != 0) kept += line;
      start = end;
    }
    return kept;
  }

  // Cuts each line after its first comma: "a.tl,1,2" becomes "1,2". A line without a comma is kept
  // whole, so it is still compared.
  static std::string WithoutFirstField(const std::string& csv) {
    std::string kept;
    std::size_t start = 0;
    while (start < csv.size()) {
      std::size_t end = csv.find('\n', start);
      end = end == std::string::npos ? csv.size() : end + 1;
      const std::string line = csv.substr(start, end - start);
      const std::size_t comma = line.find(',');
      kept += comma == std::string::npos ? line : line.substr(comma + 1);
      start = end;
    }
    return kept;
  }

  // An ASSERT that fails in here leaves only this function; the caller's loop goes on with the
  // next case.
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    // Works on a copy, so the case can be filled in once for each system. Arguments without {out}
    // pass unchanged, and both programs then get the very same command line.
    const auto argsFor = [&](const std::string& out) {
      std::string args = c.args;
      const std::size_t at = args.find("{out}");
      if (at != std::string::npos) args.replace(at, 5, out);
      return args;
    };
    // Each case writes files of its own.
    const std::string linuxOut = "out-linux-" + std::to_string(++cases_);
    // Uses the count just raised for the Linux name: the first case gets out-linux-1 and
    // out-windows-1. Fresh names matter because an existing output is refused without --force.
    const std::string windowsOut = "out-windows-" + std::to_string(cases_);
    const Result lin = Run(linux_, argsFor(linuxOut));
    const Result win = Run(windows_, argsFor(windowsOut));
    SCOPED_TRACE("linux stderr: " + lin.err + "\nwindows stderr: " + win.err);
    EXPECT_EQ(win.status, lin.status);
    EXPECT_EQ(SameFolder(win.err), SameFolder(lin.err));
    switch (c.compare) {
      case Compare::Output:
        EXPECT_EQ(win.out, lin.out);
        break;
      case Compare::OutputButPathLine:
        EXPECT_EQ(WithoutPathLine(win.out), WithoutPathLine(lin.out));
        break;
      case Compare::JsonButFile: {
        nlohmann::json w = nlohmann::json::parse(win.out);
        nlohmann::json l = nlohmann::json::parse(lin.out);
        // Erasing an absent key does nothing, so without this a Windows output lacking "file"
        // would pass unnoticed.
        ASSERT_TRUE(w.contains("file"));
        w.erase("file");
        l.erase("file");
        // Compares parsed values, so spacing and the order of keys do not count.
        EXPECT_EQ(w, l);
        break;
      }
      case Compare::CsvButFile:
        // Two empty outputs would be equal; this makes sure there were rows to compare.
        EXPECT_FALSE(lin.out.empty());
        EXPECT_EQ(WithoutFirstField(win.out), WithoutFirstField(lin.out));
        break;
      case Compare::OutputFile:
        EXPECT_EQ(win.out, lin.out);
        ASSERT_TRUE(std::filesystem::exists(dir_ / linuxOut));
        EXPECT_EQ(ReadText(dir_ / windowsOut), ReadText(dir_ / linuxOut));
        break;
    }
  }

  // Whether this system's CLI has the command (one added later is checked once it is there): its
  // --help lists it.
  bool Knows(const std::string& command) {
    // The line start, the indent and the space after the name make this match a whole entry:
    // "moment" would not be found in the line for "moments".
    return Run(linux_, "--help").out.find("\n  " + command + " ") != std::string::npos;
  }

  TempDir dir_{"orrimap-windows-cli"};
  std::string windows_;
  std::string linux_;
  // Starts at 0 for each test, as gtest builds a new fixture, with a new folder, for each.
  int cases_ = 0;
};

TEST_F(CliWindowsEqualsLinux, OutputsFilesAndRefusals) {
  const Case cases[] = {
      {"info", "info a.tl --nsets 5 --nhts 6", Compare::OutputButPathLine},
      {"info of fewer records than the file has", "info b.tl --nsets 2 --nhts 3", Compare::OutputButPathLine},
      {"info --json", "info a.tl --nsets 5 --nhts 6 --json", Compare::JsonButFile},
      {"export by rows", "export a.tl --nsets 5 --nhts 6 -o {out}", Compare::OutputFile},
      {"export raw, by columns, one height",
       "export a.tl --nsets 5 --nhts 6 --raw --column --height 2 -o {out}", Compare::OutputFile},
      {"export to standard output", "export b.tl --nsets 3 --nhts 3 -o -", Compare::Output},
      {"synth with a header", "synth --nsets 4 --nhts 5 --header --seed 3 -o {out}", Compare::OutputFile},
      {"synth without", "synth --nsets 30 --nhts 30 -o {out}", Compare::OutputFile},
      {"refused: a missing file", "info missing.tl --nsets 1 --nhts 1", Compare::Output},
      {"refused: the wrong size", "info wrong.tl --nsets 1 --nhts 1", Compare::Output},
      {"refused: an existing output without --force", "export b.tl --nsets 3 --nhts 3 -o exists.asc",
       Compare::Output},
      {"refused: an existing synth output without --force", "synth --nsets 1 --nhts 1 -o exists.asc",
       Compare::Output},
      {"refused: a folder as output", "export b.tl --nsets 3 --nhts 3 -o folder.asc --force",
       Compare::Output},
      {"refused: a bad command line", "info a.tl --nsets 0 --nhts 1", Compare::Output},
      {"refused: NSET x NHTS over the limit", "info a.tl --nsets 50 --nhts 50", Compare::Output},
  };
  for (const Case& c : cases) Check(c);
  // Equal messages alone would not show that the refused commands left the existing file as it
  // was.
  EXPECT_EQ(ReadText(dir_ / "exists.asc"), "kept");
}

// No NetCDF library is to be had for Windows: convert says so and writes nothing.
TEST_F(CliWindowsEqualsLinux, ConvertToNetcdfIsRefusedOnWindows) {
  const Result win = Run(windows_, "convert a.tl --nsets 5 --nhts 6 --to netcdf -o a.nc");
  EXPECT_EQ(win.status, 1);
  // The whole text is compared as it is; it names no folder, so SameFolder is not needed.
  EXPECT_EQ(win.err,
            "Error: this orrimap-cli was built without the NetCDF library: convert --to netcdf is not "
            "available; nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.nc"));
}

TEST_F(CliWindowsEqualsLinux, MomentsRows) {
  // Only this system's help is asked, so a command it lists is then expected of the Windows
  // program too.
  if (!Knows("moments")) GTEST_SKIP() << "this orrimap-cli has no moments command";
  // The cases with 3 x 3 ask for 9 records: all of b.tl, but only part of the 30 in a.tl.
  const Case cases[] = {
      {"moments", "moments a.tl --nsets 5 --nhts 6 --format csv", Compare::CsvButFile},
      {"moments, other settings",
       "moments a.tl --nsets 5 --nhts 6 --averages 8 --min-width 5 --point-step 0.1 --format csv",
       Compare::CsvButFile},
      {"moments, a missing file", "moments missing.tl --nsets 5 --nhts 6 --format csv", Compare::CsvButFile},
      {"moments in the order given, with each file's position",
       "moments b.tl a.tl --nsets 3 --nhts 3 --time order --format csv", Compare::CsvButFile},
      {"moments, every step off", "moments a.tl --nsets 5 --nhts 6 --plain --format csv",
       Compare::CsvButFile},
      {"moments, each step set",
       "moments a.tl --nsets 5 --nhts 6 --clutter 2 --interference off --min-noise-points 10 --max-peaks 8 "
       "--continuity off --format csv",
       Compare::CsvButFile},
      {"moments, a row per peak", "moments a.tl b.tl --nsets 3 --nhts 3 --peaks --max-peaks 8 --format csv",
       Compare::CsvButFile},
      {"moments, a row per peak, every step off",
       "moments a.tl --nsets 5 --nhts 6 --peaks --plain --format csv", Compare::CsvButFile},
      {"refused: --plain with a step's option", "moments a.tl --nsets 5 --nhts 6 --plain --clutter 2",
       Compare::Output},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace orrimap
