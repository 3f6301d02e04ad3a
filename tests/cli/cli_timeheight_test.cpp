// orrimap-cli timeheight: the sections of many files as one picture. The picture's content is
// checked in the window tests; here the command's contract: what it refuses before reading,
// the formats, and a file that fails among others.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/run_cli.h"

#ifdef ORRIMAP_WITH_RENDER

namespace orrimap::cli_test {
namespace {

// The first n bytes of a file, or all of it when it is shorter, so a truncated picture fails the
// comparison with its format's opening bytes.
std::string Head(const std::filesystem::path& file, std::size_t n) {
  const std::string text = ReadText(file);
  return text.substr(0, std::min(n, text.size()));
}

// Run builds the command from files_ at the moment of the call, so a test changes the input by
// editing files_ first. The shared options come before the test's own.
class CliTimeHeight : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three files ten minutes apart of 2 x 3 records, each a line over a floor.
    std::vector<PointValue> line;
    // The line peaks at point 130 with 1 + 50 = 51, is about 31.3 two points away and has fallen
    // to about 1.0002 at points 120 and 140, so it meets the floor of 1 without a step.
    for (int r = 1; r <= 6; ++r)
      for (int p = 120; p <= 140; ++p)
        line.push_back({r, p, static_cast<float>(1 + 50 * std::exp(-(p - 130.0) * (p - 130.0) / 8))});
    // The time stands after a prefix in the name, and Run's rule name:%Y%m%d_%H%M has to find it
    // there: 10:00, 10:10 and 10:20.
    for (const char* name : {"k_20240115_1000.tl", "k_20240115_1010.tl", "k_20240115_1020.tl"}) {
      WriteBytes(dir_ / name, SpectrumBytes(6, 1.0f, line));
      files_.push_back((dir_ / name).string());
    }
  }
  CliResult Run(std::vector<std::string> extra) {
    std::vector<std::string> args{"timeheight"};
    args.insert(args.end(), files_.begin(), files_.end());
    for (const char* a : {"--nsets", "2", "--nhts", "3", "--time", "name:%Y%m%d_%H%M", "--size", "400x300"})
      args.push_back(a);
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  std::string Out(const char* name) const { return (dir_ / name).string(); }
  TempDir dir_;
  std::vector<std::string> files_;
};

TEST_F(CliTimeHeight, WritesEachFormatByTheExtensionOrFormat) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* file;
    std::string magic;
  };
  // The extension decides in either case of letters, as day.SVG shows, and --format decides where
  // the name has none. The rows with --quantity check only that the options are accepted and a
  // picture results.
  const Case cases[] = {
      {"png", {"-o", Out("day.png")}, "day.png", "\x89PNG"},
      {"svg", {"-o", Out("day.SVG")}, "day.SVG", "<?xml"},
      {"pdf", {"-o", Out("day.pdf")}, "day.pdf", "%PDF"},
      {"--format over a name without one", {"--format", "svg", "-o", Out("day")}, "day", "<?xml"},
      {"one data set's heights in km",
       {"--rows", "height:2", "--height-start", "0.3", "--height-step", "0.15", "--height-unit", "km",
        "--quantity", "snr", "-o", Out("h.png")},
       "h.png",
       "\x89PNG"},
      {"the count of peaks and the unfolded shift, which the defaults give",
       {"--quantity", "peak_count,unfolded_shift", "-o", Out("steps.png")},
       "steps.png",
       "\x89PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Run(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Head(dir_ / c.file, c.magic.size()), c.magic);
  }
}

// The two added files fail for different reasons: one holds 2 records where 2 x 3 = 6 are asked
// for, the other has enough records but no time in its name. The status is 1 even though the
// picture of the three good files is written.
TEST_F(CliTimeHeight, AFileThatFailsIsReportedAndTheOthersDrawn) {
  WriteBytes(dir_ / "k_20240115_1030.tl", SpectrumBytes(2, 1.0f));  // too few records
  WriteBytes(dir_ / "undated.tl", SpectrumBytes(6, 1.0f));
  files_.push_back((dir_ / "k_20240115_1030.tl").string());
  files_.push_back((dir_ / "undated.tl").string());
  const CliResult r = Run({"-o", Out("day.png"), "-j", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(files_[3] + ": Error"), std::string::npos) << r.err;
  // The text runs to the line's end, so nothing may follow the pattern in the message.
  EXPECT_NE(r.err.find(files_[4] + ": Error: the name does not hold a time of the form %Y%m%d_%H%M\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Head(dir_ / "day.png", 4), "\x89PNG");

  // None loads: nothing drawn.
  files_ = {files_[4]};
  // Only undated.tl is left in the list now, so no section remains to draw.
  const CliResult none = Run({"-o", Out("none.png")});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("Error: no file could be loaded; no picture written"), std::string::npos)
      << none.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.png"));
}

// Status 2 sets a bad command line apart from a file that fails, which gives 1. Several cases are
// wrong only in combination: height:3 is well formed but the shared options give 2 sets, and
// peak_count is a known quantity that a limit of one peak leaves uncomputed.
TEST_F(CliTimeHeight, UsageErrorsBeforeAnythingIsRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"a time rule unknown", {"--time", "ctime"}, "--time"},
      {"a conversion unknown", {"--time", "name:%Y%b"}, "unknown conversion %b"},
      {"a quantity unknown", {"--quantity", "snr_dB"}, "'snr_dB' is no quantity"},
      {"the count of peaks of a single peak",
       {"--quantity", "snr,peak_count", "--max-peaks", "1"},
       "'peak_count' is not computed with these settings"},
      {"the unfolded shift without continuity",
       {"--quantity", "unfolded_shift", "--plain"},
       "'unfolded_shift' is not computed with these settings"},
      {"rows unknown", {"--rows", "sets"}, "--rows"},
      {"a data set beyond NSets", {"--rows", "height:3"}, "beyond NSets 2"},
      {"a range upside down", {"--range", "snr:5:1"}, "LO must be below HI"},
      {"heights without one data set's rows", {"--height-step", "0.1"}, "need --rows height:S"},
      {"a height step of 0", {"--rows", "height:1", "--height-step", "0"}, "must not be 0"},
      {"a picture of no known kind", {"-o", "day.gif"}, "must end in .png, .svg or .pdf"},
      {"a format unknown", {"--format", "gif"}, "--format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    // A case that tests the output name brings its own -o; the others get a valid one, so that a
    // missing output cannot be the reason for their refusal.
    if (std::find(args.begin(), args.end(), "-o") == args.end())
      args.insert(args.end(), {"-o", Out("x.png")});
    const CliResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
  }
}

}  // namespace
}  // namespace orrimap::cli_test

#endif
