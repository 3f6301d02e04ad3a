// orrimap-cli export: the ASCII export file, byte for byte, and the refusals around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/user_messages.h"
#include "cli/run_cli.h"
#include "export/export_messages.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

// Two data sets of two heights. Every value is 2.0 except record 1 point 1 (1.5), record 2
// point 1 (3.0) and record 4 points 1..3 (-4.0, the minimum; 4.0, the maximum; 1.0).
float TinyValue(int record, int point) {
  if (record == 1 && point == 1) return 1.5f;
  if (record == 2 && point == 1) return 3.0f;
  if (record == 4 && point == 1) return -4.0f;
  if (record == 4 && point == 2) return 4.0f;
  if (record == 4 && point == 3) return 1.0f;
  return 2.0f;
}

// Builds the file from TinyValue, which the expected text is also built from, so the input and the
// expectations can't drift apart.
std::vector<std::uint8_t> TinyFile() {
  std::vector<PointValue> changes;
  // Points past 3 keep the 2.0 fill. A special value added to TinyValue at a later point needs a
  // wider loop here, or the file will lack it while the expected text has it.
  for (int r = 1; r <= 4; ++r)
    for (int p = 1; p <= 3; ++p)
      if (TinyValue(r, p) != 2.0f) changes.push_back({r, p, TinyValue(r, p)});
  return SpectrumBytes(4, 2.0f, changes);
}

// The four ways a value is written, with min -4 and max 4: NormalizedForceMin is (v - min) / (max
// - min), Normalized v / max, RawForceMin v - min, and Raw v itself. For v = 2 that gives 6/8 =
// 0.75, 2/4 = 0.5, 6 and 2.
enum class Conversion { NormalizedForceMin, Normalized, RawForceMin, Raw };

// The written fields of the tiny data set's values, with MinVal -4 and MaxVal 4.
std::string Field(float value, Conversion conversion) {
  // Typed out as text so that the number format is tested as well: each field is 15 characters
  // wide, with five decimals and a four-digit exponent, and a minus sign takes the place of a
  // blank. The float keys match exactly because TinyValue returns the same literals.
  static const std::map<float, std::map<Conversion, const char*>> fields = {
      {2.0f,
       {{Conversion::NormalizedForceMin, "  7.50000E-0001"},
        {Conversion::Normalized, "  5.00000E-0001"},
        {Conversion::RawForceMin, "  6.00000E+0000"},
        {Conversion::Raw, "  2.00000E+0000"}}},
      {1.5f,
       {{Conversion::NormalizedForceMin, "  6.87500E-0001"},
        {Conversion::Normalized, "  3.75000E-0001"},
        {Conversion::RawForceMin, "  5.50000E+0000"},
        {Conversion::Raw, "  1.50000E+0000"}}},
      {3.0f,
       {{Conversion::NormalizedForceMin, "  8.75000E-0001"},
        {Conversion::Normalized, "  7.50000E-0001"},
        {Conversion::RawForceMin, "  7.00000E+0000"},
        {Conversion::Raw, "  3.00000E+0000"}}},
      {-4.0f,
       {{Conversion::NormalizedForceMin, "  0.00000E+0000"},
        {Conversion::Normalized, " -1.00000E+0000"},
        {Conversion::RawForceMin, "  0.00000E+0000"},
        {Conversion::Raw, " -4.00000E+0000"}}},
      {4.0f,
       {{Conversion::NormalizedForceMin, "  1.00000E+0000"},
        {Conversion::Normalized, "  1.00000E+0000"},
        {Conversion::RawForceMin, "  8.00000E+0000"},
        {Conversion::Raw, "  4.00000E+0000"}}},
      {1.0f,
       {{Conversion::NormalizedForceMin, "  6.25000E-0001"},
        {Conversion::Normalized, "  2.50000E-0001"},
        {Conversion::RawForceMin, "  5.00000E+0000"},
        {Conversion::Raw, "  1.00000E+0000"}}},
  };
  // at() throws for a value without an entry, so a new value in TinyValue needs its four texts
  // added above.
  return fields.at(value).at(conversion);
}

// One line per record with its 256 points side by side, which makes 256 * 15 + 2 = 3842 bytes a
// line with the CR LF.
std::string ExpectedRows(int first, int last, Conversion conversion) {
  std::string text;
  for (int r = first; r <= last; ++r) {
    for (int p = 1; p <= 256; ++p) text += Field(TinyValue(r, p), conversion);
    text += "\r\n";
  }
  return text;
}

// The same fields turned round: 256 lines, one per point, with a field for each record. One record
// gives 256 * (15 + 2) = 4352 bytes.
std::string ExpectedColumns(int first, int last, Conversion conversion) {
  std::string text;
  for (int p = 1; p <= 256; ++p) {
    for (int r = first; r <= last; ++r) text += Field(TinyValue(r, p), conversion);
    text += "\r\n";
  }
  return text;
}

// The negative value is in record 4, yet this line is expected whichever records are exported,
// because the warning comes from the load of all four.
const char* const kNegativeWarning = "Negative value data detected. at rec=4, index=1 value=-4.0000E+00\n";

class CliExport : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(input_, TinyFile()); }
  std::vector<std::string> Args(std::vector<std::string> extra, const std::string& out) const {
    std::vector<std::string> args{"export", input_.string(), "--nsets", "2", "--nhts", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-o", out});
    return args;
  }
  TempDir dir_;
  // Declared after dir_, because members are initialized in declaration order and this path is
  // built from dir_.
  fs::path input_ = dir_ / "tiny.dat";
};

TEST_F(CliExport, WritesTheFileByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string expected;
    std::size_t size;
  };
  // Records count through the heights of set 1 first, so record = (set - 1) * 2 + height: set 1
  // height 2 is record 2, and set 2 is records 3 and 4. The sizes are worked out apart from the
  // helpers; two records in columns give 256 * (2 * 15 + 2) bytes.
  const Case cases[] = {
      {"defaults: last record, normalized, row, force min",
       {},
       ExpectedRows(4, 4, Conversion::NormalizedForceMin),
       3842},
      {"record 1 raw",
       {"--set", "1", "--height", "1", "--raw", "--no-force-min"},
       ExpectedRows(1, 1, Conversion::Raw),
       3842},
      {"set 1 height 2 normalized without force min",
       {"--set", "1", "--height", "2", "--no-force-min"},
       ExpectedRows(2, 2, Conversion::Normalized),
       3842},
      {"one record in a column",
       {"--set", "1", "--height", "1", "--column"},
       ExpectedColumns(1, 1, Conversion::NormalizedForceMin),
       4352},
      {"set 2 raw with force min in columns",
       {"--region", "set", "--set", "2", "--raw", "--column"},
       ExpectedColumns(3, 4, Conversion::RawForceMin),
       256 * 32},
      {"set uses the last set by default",
       {"--region", "set", "--raw", "--no-force-min"},
       ExpectedRows(3, 4, Conversion::Raw),
       2 * 3842},
      {"all data ignores set and height",
       {"--region", "all", "--set", "1", "--height", "1"},
       ExpectedRows(1, 4, Conversion::NormalizedForceMin),
       4 * 3842},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new name for each case, since export refuses to write over an existing file without
    // --force.
    const fs::path out = dir_ / ("out" + std::to_string(++n) + ".asc");
    const CliResult r = RunCli(Args(c.options, out.string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, kNegativeWarning);
    EXPECT_TRUE(r.out.empty());
    const std::string written = ReadText(out);
    EXPECT_EQ(written.size(), c.size);
    // Compared with == inside EXPECT_TRUE so that a failure prints 200 characters, not two whole
    // files.
    EXPECT_TRUE(written == c.expected) << written.substr(0, 200);
  }
}

TEST_F(CliExport, DashWritesTheSameBytesToStandardOutput) {
  const fs::path file = dir_ / "file.asc";
  ASSERT_EQ(RunCli(Args({"--region", "all", "--column"}, file.string())).exitCode, 0);
  const CliResult r = RunCli(Args({"--region", "all", "--column"}, "-"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, kNegativeWarning);
  EXPECT_TRUE(r.out == ReadText(file));
  EXPECT_EQ(r.out.size(), 256u * (4 * 15 + 2));
  EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
}

TEST_F(CliExport, ExistingFileIsKeptWithoutForceAndReplacedWithIt) {
  const fs::path out = dir_ / "old.asc";
  WriteText(out, "keep me\r\n");
  const CliResult refused = RunCli(Args({}, out.string()));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadText(out), "keep me\r\n");

  const CliResult forced = RunCli(Args({"--force"}, out.string()));
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_TRUE(ReadText(out) == ExpectedRows(4, 4, Conversion::NormalizedForceMin));
}

TEST_F(CliExport, ForceNeverReplacesTheSpectrumFileItself) {
  const std::vector<std::uint8_t> before = ReadBytes(input_);
  // The second spelling goes through ".", so comparing the two paths as text would miss that they
  // are one file.
  for (const fs::path& out : {input_, dir_ / "." / "tiny.dat"}) {
    SCOPED_TRACE(out.string());
    const CliResult r = RunCli(Args({"--force"}, out.string()));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("it is the same file as the input"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadBytes(input_) == before);
  }
}

TEST_F(CliExport, ZeroDivisorIsRefusedBeforeTheFileIsTouched) {
  // Every value is 1.0, so max - min, the divisor of the default conversion, is 0. Nothing is
  // negative, so the refusal is the only line on standard error.
  WriteBytes(input_, SpectrumBytes(4, 1.0f));
  const std::string message = MessageOnOneLine(export_messages::kZeroDivisor) + "\n";
  const fs::path fresh = dir_ / "fresh.asc";
  CliResult r = RunCli(Args({}, fresh.string()));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, message);
  EXPECT_FALSE(fs::exists(fresh));

  const fs::path old = dir_ / "old.asc";
  WriteText(old, "keep me\r\n");
  // --force permits replacing the file, so its old text survives only if the refusal comes before
  // the replacement.
  r = RunCli(Args({"--force"}, old.string()));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(ReadText(old), "keep me\r\n");

  r = RunCli(Args({}, "-"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, message);
  EXPECT_TRUE(r.out.empty());
}

TEST_F(CliExport, FileThatCannotBeCreatedExitsOneWithTheSystemsReason) {
  const fs::path out = dir_ / "no-such-folder" / "out.asc";
  const CliResult r = RunCli(Args({}, out.string()));
  EXPECT_EQ(r.exitCode, 1);
  // rfind with position 0 tests for a prefix: the warning from the load comes first, then the
  // error, and the count below allows no third line.
  EXPECT_EQ(r.err.rfind(std::string(kNegativeWarning) + "Error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
}

TEST_F(CliExport, FailedLoadWritesNothing) {
  const fs::path out = dir_ / "out.asc";
  const CliResult r = RunCli({"export", (dir_ / "none.dat").string(), "-o", out.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Error: The file does not exist.\n");
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace orrimap::cli_test
