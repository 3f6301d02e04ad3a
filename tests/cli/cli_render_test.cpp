// orrimap-cli render: the map chart with its colour bar as a PNG, SVG or PDF file, without a
// display. The pictures' content is checked in the window tests; here the command's contract.
#include <gtest/gtest.h>

#include "cli/run_cli.h"

#ifdef ORRIMAP_WITH_RENDER

namespace orrimap::cli_test {
namespace {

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
    EXPECT_NE(r.err.find("Negative value data detected. at rec=2, index=5 value=-2.5000E+00"), std::string::npos)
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
      {"over 900 records", {"render", (dir_ / "run.tl").string(), "--nsets", "31", "--nhts", "30", "-o", out}, 1},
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

}  // namespace
}  // namespace orrimap::cli_test

#endif
