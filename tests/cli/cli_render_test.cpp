// orrimap-cli render: the map chart with its colour bar as a PNG, SVG or PDF file, without a
// display. The pictures' content is checked in the window tests; here the command's contract.
#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "tests/data_support/spectral_lines.h"

#ifdef ORRIMAP_WITH_RENDER

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

std::string Head(const std::filesystem::path& file, std::size_t n) {
  const std::string text = ReadText(file);
  return text.substr(0, std::min(n, text.size()));
}

class CliRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2 x 3 records of 1.0 with a ramp in record 4 and one negative value.
    std::vector<PointValue> changes;
    for (int p = 1; p <= 256; ++p) changes.push_back({4, p, static_cast<float>(p)});
    changes.push_back({2, 5, -2.5f});
    WriteBytes(dir_ / "run.tl", SpectrumBytes(6, 1.0f, changes));
  }
  CliResult Render(std::vector<std::string> extra) {
    std::vector<std::string> args{"render", (dir_ / "run.tl").string(), "--nsets", "2", "--nhts", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  TempDir dir_;
};

TEST_F(CliRender, WritesEachFormatByTheExtension) {
  struct Case {
    const char* name;
    const char* file;
    std::string magic;
  };
  const Case cases[] = {
      {"png", "map.png", "\x89PNG"},
      {"upper-case PNG", "MAP.PNG", "\x89PNG"},
      {"svg", "map.svg", "<?xml"},
      {"pdf", "map.pdf", "%PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Render({"--size", "400x300", "-o", (dir_ / c.file).string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Head(dir_ / c.file, c.magic.size()), c.magic);
    // The load's warning reaches standard error on one line, as for info.
    EXPECT_NE(r.err.find("Negative value data detected. at rec=2, index=5 value=-2.5000E+00"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(CliRender, ExitStatusForFailuresAndUsageErrors) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  const std::string out = (dir_ / "out.png").string();
  const Case cases[] = {
      {"missing file", {"render", (dir_ / "none.tl").string(), "-o", out}, 1},
      {"more records than the file", {"render", (dir_ / "run.tl").string(), "-o", out}, 1},
      {"over 900 records",
       {"render", (dir_ / "run.tl").string(), "--nsets", "31", "--nhts", "30", "-o", out},
       1},
      {"folder that does not exist",
       {"render", (dir_ / "run.tl").string(), "--nsets", "2", "--nhts", "3", "-o",
        (dir_ / "no" / "out.png").string()},
       1},
      {"unknown extension", {"render", (dir_ / "run.tl").string(), "-o", (dir_ / "out.gif").string()}, 2},
      {"size not WxH", {"render", (dir_ / "run.tl").string(), "--size", "big", "-o", out}, 2},
      {"size too small", {"render", (dir_ / "run.tl").string(), "--size", "10x10", "-o", out}, 2},
      {"colour set 9", {"render", (dir_ / "run.tl").string(), "--colour-set", "9", "-o", out}, 2},
      {"no output", {"render", (dir_ / "run.tl").string()}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(CliRender, SeveralFilesGoIntoTheFolderEachAsItsOwnRenderDrawsIt) {
  WriteBytes(dir_ / "two.tl", SpectrumBytes(6, 3.0f, {{1, 9, 7.0f}}));
  WriteBytes(dir_ / "short.tl", SpectrumBytes(2, 3.0f));
  const std::string run = (dir_ / "run.tl").string();
  const std::string two = (dir_ / "two.tl").string();
  const std::string bad = (dir_ / "short.tl").string();
  ASSERT_EQ(Render({"--size", "400x300", "-o", (dir_ / "run-alone.png").string()}).exitCode, 0);
  const fs::path out = dir_ / "pictures";
  for (const char* format : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(format);
    const std::string ext = std::string(".") + format;
    const CliResult r = RunCli({"render", run, bad, two, "--nsets", "2", "--nhts", "3", "--size", "400x300",
                                "-j", "2", "--format", format, "-o", out.string()});
    EXPECT_EQ(r.exitCode, 1);
    // The failed file's message after its name; the warning of run.tl after its own.
    EXPECT_NE(r.err.find(bad + ": Error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(run + ": Negative value data detected."), std::string::npos) << r.err;
    EXPECT_LT(r.err.find(run + ": "), r.err.find(bad + ": ")) << r.err;
    EXPECT_TRUE(fs::exists(out / ("run" + ext)));
    EXPECT_TRUE(fs::exists(out / ("two" + ext)));
    EXPECT_FALSE(fs::exists(out / ("short" + ext)));
  }
  EXPECT_EQ(ReadBytes(out / "run.png"), ReadBytes(dir_ / "run-alone.png"));
  EXPECT_NE(ReadBytes(out / "two.png"), ReadBytes(dir_ / "run-alone.png"));
}

// The marks themselves are checked in the map's picture tests; here that the options reach the
// drawing in both ways of drawing: record 4 holds a line (a signal), the other records none.
TEST_F(CliRender, MomentsMarkThePictureOnlyWhenAskedAndAsTheirOptionsSay) {
  std::vector<PointValue> line;
  for (int p = 1; p <= 256; ++p)
    line.push_back({4, p, static_cast<float>(test_support::GaussianLineValue(p, 1.0, 1000.0, 100.0, 5.0))});
  WriteBytes(dir_ / "line.tl", SpectrumBytes(6, 1.0f, line));
  const auto picture = [this](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args{
        "render", (dir_ / "line.tl").string(), "--nsets", "2", "--nhts", "3", "--size", "400x300",
        "-o",     (dir_ / name).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    return ReadBytes(dir_ / name);
  };
  const auto plain = picture("plain.png", {});
  const auto marked = picture("marked.png", {"--moments"});
  EXPECT_NE(marked, plain);
  // Settings that leave no record a signal of moments mark nothing; the point step changes the
  // numbers, not where they lie on the map's axis of points.
  EXPECT_EQ(picture("narrow.png", {"--moments", "--min-width", "300"}), plain);
  EXPECT_EQ(picture("step.png", {"--moments", "--point-step", "0.25", "--point-unit", "m s-1"}), marked);
  EXPECT_EQ(picture("unused.png", {"--min-width", "300"}), plain);
  // --plain is every step turned off by its own option.
  EXPECT_EQ(
      picture("plain-steps.png", {"--moments", "--plain"}),
      picture("each-step-off.png", {"--moments", "--clutter", "0", "--interference", "off",
                                    "--min-noise-points", "0", "--max-peaks", "1", "--continuity", "off"}));
  // Several files, each picture drawn into the batch's frame: as its own render draws it.
  fs::copy_file(dir_ / "line.tl", dir_ / "copy.tl");
  const CliResult r =
      RunCli({"render", (dir_ / "line.tl").string(), (dir_ / "copy.tl").string(), "--nsets", "2", "--nhts",
              "3", "--size", "400x300", "--moments", "-o", (dir_ / "batch").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir_ / "batch" / "line.png"), marked);
  EXPECT_EQ(ReadBytes(dir_ / "batch" / "copy.png"), marked);
}

TEST_F(CliRender, SeveralFilesOfOneNameAreRefusedBeforeAnythingIsDrawn) {
  fs::create_directory(dir_ / "b");
  WriteBytes(dir_ / "b" / "run.tl", SpectrumBytes(6, 3.0f));
  const CliResult r = RunCli({"render", (dir_ / "run.tl").string(), (dir_ / "b" / "run.tl").string(),
                              "--nsets", "2", "--nhts", "3", "-o", (dir_ / "pictures").string() + "/"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("run.png"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "pictures"));
}

}  // namespace
}  // namespace orrimap::cli_test

#endif
