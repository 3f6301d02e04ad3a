// orrimap-cli convert --combine: every file into one NetCDF file along time, read back through
// the NetCDF library and held to the files themselves and to the one-file convert of each.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <set>

#include "cli/run_cli.h"
#include "tests/netcdf_support/netcdf_reader.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;
using test_support::NetcdfReader;
using test_support::SpectrumFileContent;

// Combines several spectrum files into one NetCDF file with a time dimension and reads the result
// back through NetcdfReader. FileContent makes data that differ from file to file, CliCombine
// writes them with chosen modification times and runs convert --combine into day.nc. The spectra
// are held to the generated bits, and the moments to a separate convert of each file. The refusal
// tests compare the folder's list of names before and after a run, so they take the first list
// once their inputs are written.
constexpr std::size_t kRecords = 4;  // 2 data sets x 2 heights
// One record has 256 points, so a file holds 4 x 256 = 1024 values.
constexpr std::size_t kValues = kRecords * 256;

// Takes seconds since 1970, fractions included. The file clock may count from another epoch, so
// the time is built on the system clock and then converted.
void SetModified(const fs::path& file, double seconds) {
  const auto since =
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  fs::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::sys_time(since)));
}

// File k's records: a line whose peak moves with k over a floor, and bit patterns that a
// conversion would lose (-0.0, a subnormal, the largest float).
SpectrumFileContent FileContent(int k) {
  SpectrumFileContent c = SpectrumFileContent::Of(
      int(kRecords),
      [k](int r, int p) {
        const double d = p - (40 + 30 * r + 7 * k);
        return static_cast<float>(1.0 + 0.01 * ((p * 37 + r * 11 + k) % 17) +
                                  500.0 * std::exp(-d * d / 18.0));
      },
      k % 2 == 0);
  // These are written as raw words, after the computed values, so that they replace what the
  // function gave for those points.
  c.At(1, 5) = 0x80000000u;
  c.At(2, 9) = 0x00000001u;
  // The point moves with k, so the place of the largest float also tells the files apart. 200 + k
  // must stay below 256.
  c.At(3, 200 + k) = 0x7f7fffffu;
  return c;
}

// Comparing floats with == would accept 0.0 in place of -0.0; the bit patterns tell them apart.
std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
  return bits;
}

// A set, because directory_iterator gives the entries in no fixed order. Subfolders are listed by
// name but not entered.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class CliCombine : public ::testing::Test {
 protected:
  // Writes file k as `name` with the modification time `seconds`; returns its full name.
  std::string Write(const std::string& name, int k, double seconds = 1798761600) {
    const fs::path path = dir_ / name;
    WriteBytes(path, FileContent(k).Bytes());
    // Has to follow the write, which would otherwise set the time to now. Files written with the
    // default time all share it, and then keep the order given.
    SetModified(path, seconds);
    return path.string();
  }
  // The files are full paths as Write returns them, while out is a name inside the test folder.
  CliResult Combine(const std::vector<std::string>& files, std::vector<std::string> extra,
                    const std::string& out = "day.nc") const {
    std::vector<std::string> args{"convert"};
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(),
                {"--nsets", "2", "--nhts", "2", "--to", "netcdf", "--combine", "-o", (dir_ / out).string()});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  TempDir dir_;
};

TEST_F(CliCombine, EachStepIsItsFileBitForBitWithTheMomentsOfItsOwnConvert) {
  // The newest file is given first, so the expected order differs from the order given. The half
  // second checks that fractions of a second reach the time variable.
  const std::vector<std::string> files{Write("a.tl", 0, 1798761900.5), Write("b.tl", 1, 1798761600),
                                       Write("c.tl", 2, 1798761700)};
  const CliResult r =
      Combine(files, {"-j", "2", "--averages", "2", "--point-step", "0.5", "--point-unit", "m s-1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Sorted by modification time: b, c, a.
  const std::vector<int> order{1, 2, 0};
  NetcdfReader nc((dir_ / "day.nc").string());
  ASSERT_EQ(nc.Dim("time"), 3u);
  EXPECT_EQ(nc.Values<double>("time", 3), (std::vector<double>{1798761600, 1798761700, 1798761900.5}));
  EXPECT_EQ(nc.Strings("file", 3), (std::vector<std::string>{files[1], files[2], files[0]}));
  EXPECT_EQ(nc.Text("units", nc.Var("time")), "seconds since 1970-01-01 00:00:00");
  EXPECT_EQ(nc.Text("standard_name", nc.Var("time")), "time");
  EXPECT_EQ(nc.Text("calendar", nc.Var("time")), "standard");
  EXPECT_EQ(nc.DimsOf("spectrum"),
            (std::vector<int>{nc.DimId("time"), nc.DimId("set"), nc.DimId("height"), nc.DimId("point")}));
  EXPECT_EQ(nc.DimsOf("snr"), (std::vector<int>{nc.DimId("time"), nc.DimId("set"), nc.DimId("height")}));
  EXPECT_EQ(nc.Ints("set", 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(nc.Int("NSETS"), 2);
  EXPECT_EQ(nc.Attribute<int>("averages"), std::vector<int>{2});
  EXPECT_NE(nc.Text("title").find(dir_.path().string()), std::string::npos) << nc.Text("title");

  // All steps are read in one piece; step t begins at t * 1024.
  const std::vector<std::uint32_t> spectra = Bits(nc.Floats("spectrum", 3 * kValues));
  const std::vector<float> minimum = nc.Floats("minimum", 3), maximum = nc.Floats("maximum", 3);
  const std::vector<float> second = nc.Floats("second_lowest", 3);
  for (std::size_t t = 0; t < 3; ++t) {
    SCOPED_TRACE("step " + std::to_string(t));
    const int k = order[t];
    const std::vector<std::uint32_t> words = FileContent(k).words;
    // Compares the 1024 words of this step with the generated ones, so a changed bit in -0.0 or
    // the subnormal is noticed.
    EXPECT_TRUE(std::equal(words.begin(), words.end(), spectra.begin() + std::ptrdiff_t(t * kValues)));
    // The file alone, as convert writes it: its moments and what the load found.
    const fs::path single = dir_ / ("single" + std::to_string(k) + ".nc");
    // The settings must be the same as in the combined run, or the moments and the attributes
    // compared below could differ for that reason alone.
    const CliResult one =
        RunCli({"convert", files[std::size_t(k)], "--nsets", "2", "--nhts", "2", "--to", "netcdf",
                "--averages", "2", "--point-step", "0.5", "--point-unit", "m s-1", "-o", single.string()});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    NetcdfReader alone(single.string());
    for (const char* name : {"noise_level", "noise_max", "snr", "doppler_shift", "spectral_width",
                             "signal_power", "skewness", "kurtosis"}) {
      SCOPED_TRACE(name);
      const std::vector<double> all = nc.Values<double>(name, 3 * kRecords);
      const std::vector<double> want = alone.Values<double>(name, kRecords);
      // The bits are compared because a NaN is not equal to itself, while the same NaN in both
      // files must count as a match.
      for (std::size_t i = 0; i < kRecords; ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(all[t * kRecords + i]), std::bit_cast<std::uint64_t>(want[i]))
            << i;
      EXPECT_EQ(nc.Text("units", nc.Var(name)), alone.Text("units", alone.Var(name)));
      EXPECT_EQ(nc.Text("long_name", nc.Var(name)), alone.Text("long_name", alone.Var(name)));
    }
    for (const char* name : {"peak_point", "left_point", "right_point"}) {
      // Step t takes the values from t * 4 up to but not including (t + 1) * 4; step 2 is 8 to 11.
      const std::vector<int> all = nc.Ints(name, 3 * kRecords);
      EXPECT_EQ(std::vector<int>(all.begin() + t * kRecords, all.begin() + (t + 1) * kRecords),
                alone.Ints(name, kRecords))
          << name;
    }
    const std::vector<std::uint16_t> flags = nc.Values<std::uint16_t>("moment_flags", 3 * kRecords);
    EXPECT_EQ(std::vector<std::uint16_t>(flags.begin() + t * kRecords, flags.begin() + (t + 1) * kRecords),
              alone.Values<std::uint16_t>("moment_flags", kRecords));
    // Each peak's too, when the records have several, with the echo's mark.
    EXPECT_EQ(nc.DimId("peak") >= 0, alone.DimId("peak") >= 0);
    if (alone.DimId("peak") >= 0) {
      // Each record has this many places for peaks, so a step covers 4 * slots values: with 2
      // slots, step 1 is 8 to 15.
      const std::size_t slots = alone.Dim("peak");
      const std::vector<int> all = nc.Ints("peak_peak_point", 3 * kRecords * slots);
      EXPECT_EQ(std::vector<int>(all.begin() + std::ptrdiff_t(t * kRecords * slots),
                                 all.begin() + std::ptrdiff_t((t + 1) * kRecords * slots)),
                alone.Ints("peak_peak_point", kRecords * slots));
      const std::vector<int> echo = nc.Ints("echo_peak", 3 * kRecords);
      EXPECT_EQ(std::vector<int>(echo.begin() + t * kRecords, echo.begin() + (t + 1) * kRecords),
                alone.Ints("echo_peak", kRecords));
    }
    for (const char* setting : {"averages", "min_width", "clutter", "interference", "min_noise_points",
                                "max_peaks", "continuity"}) {
      EXPECT_EQ(nc.Attribute<int>(setting), alone.Attribute<int>(setting)) << setting;
      // Without this check two empty results would pass as equal.
      EXPECT_EQ(nc.Attribute<int>(setting).size(), 1u) << setting;
    }
    // The smallest, largest and second lowest value belong to a whole file, so there is one for
    // each step.
    EXPECT_EQ(minimum[t], alone.Float("minimum"));
    EXPECT_EQ(maximum[t], alone.Float("maximum"));
    EXPECT_EQ(second[t], alone.Float("second_lowest"));
  }
}

TEST_F(CliCombine, TheFilesAreSortedByTheTimeRule) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // as given
    std::vector<double> modified;
    std::vector<std::string> extra;
    std::vector<std::size_t> order;  // of the given files, along time
    std::vector<double> times;
    bool position;
  };
  // The orders are chosen to tell the rules apart. With equal times the names are z, x, y, so a
  // sort by name would show. In the last case the modification times 1, 2, 3 would keep the order
  // given, while the names ask for 1, 2, 0. Names are read as UTC: r_20270101_000100 is one minute
  // after the start of 2027, 1798761600 + 60 = 1798761660.
  const Case cases[] = {
      {"mtime, the default",
       {"x.tl", "y.tl", "z.tl"},
       {300, 100, 200},
       {},
       {1, 2, 0},
       {100, 200, 300},
       false},
      {"mtime named",
       {"x.tl", "y.tl", "z.tl"},
       {300, 100, 200},
       {"--time", "mtime"},
       {1, 2, 0},
       {100, 200, 300},
       false},
      {"equal times keep the order given",
       {"z.tl", "x.tl", "y.tl"},
       {50, 50, 50},
       {},
       {0, 1, 2},
       {50, 50, 50},
       false},
      {"order", {"z.tl", "x.tl", "y.tl"}, {300, 100, 200}, {"--time", "order"}, {0, 1, 2}, {1, 2, 3}, true},
      {"a time in the name",
       {"r_20270101_000300.tl", "r_20270101_000100.tl", "r_20270101_000200.tl"},
       {1, 2, 3},
       {"--time", "name:r_%Y%m%d_%H%M%S"},
       {1, 2, 0},
       {1798761660, 1798761720, 1798761780},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < c.names.size(); ++i)
      files.push_back(Write(c.names[i], int(i), c.modified[i]));
    std::vector<std::string> extra = c.extra;
    // day.nc is left over from the case before and would otherwise stop the run.
    extra.push_back("--force");
    const CliResult r = Combine(files, extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    NetcdfReader nc((dir_ / "day.nc").string());
    EXPECT_EQ(nc.Values<double>("time", 3), c.times);
    std::vector<std::string> want;
    // order lists positions among the files as given: {1, 2, 0} puts y, z, x along time.
    for (std::size_t i : c.order) want.push_back(files[i]);
    EXPECT_EQ(nc.Strings("file", 3), want);
    const std::vector<std::uint32_t> spectra = Bits(nc.Floats("spectrum", 3 * kValues));
    // The spectra have to move together with the names and times, so step 0 must hold the data of
    // the file sorted first.
    EXPECT_TRUE(
        std::equal(spectra.begin(), spectra.begin() + kValues, FileContent(int(c.order[0])).words.begin()));
    // A position is no time of day: no CF time unit.
    EXPECT_EQ(nc.Text("units", nc.Var("time")), c.position ? "1" : "seconds since 1970-01-01 00:00:00");
    EXPECT_EQ(nc.HasAttribute("standard_name", nc.Var("time")), !c.position);
    for (const std::string& f : files) fs::remove(f);
  }
}

TEST_F(CliCombine, ChunkedOneFilePerChunkAndCompressed) {
  const std::vector<std::string> files{Write("a.tl", 0), Write("b.tl", 1)};
  // Both files have the same modification time. Two heights from 0.5 in steps of 0.25 give 0.5 and
  // 0.75 km.
  const CliResult r =
      Combine(files, {"--height-start", "0.5", "--height-step", "0.25", "--height-unit", "km"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  NetcdfReader nc((dir_ / "day.nc").string());
  const NetcdfReader::Compression compressed{1, 1, 1};
  // One chunk is exactly one file's 2 x 2 x 256 values, so a step can be read without unpacking
  // its neighbours.
  EXPECT_EQ(nc.ChunkSizes("spectrum"), (std::vector<std::size_t>{1, 2, 2, 256}));
  EXPECT_EQ(nc.CompressionOf("spectrum"), compressed);
  for (const char* name : {"snr", "peak_point", "moment_flags"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nc.ChunkSizes(name), (std::vector<std::size_t>{1, 2, 2}));
    EXPECT_EQ(nc.CompressionOf(name), compressed);
  }
  // These have a single value for each file, and a chunk of one step would hold just that value;
  // 1024 steps share a chunk instead.
  for (const char* name : {"time", "minimum", "second_lowest"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nc.ChunkSizes(name), std::vector<std::size_t>{1024});
    EXPECT_EQ(nc.CompressionOf(name), compressed);
  }
  EXPECT_EQ(nc.ChunkSizes("file"), std::vector<std::size_t>{1024});
  // The heights in physical units: a coordinate on (height), named by the data's variables.
  EXPECT_EQ(nc.Values<double>("physical_height", 2), (std::vector<double>{0.5, 0.75}));
  EXPECT_EQ(nc.Text("units", nc.Var("physical_height")), "km");
  for (const char* name : {"spectrum", "snr", "moment_flags"})
    EXPECT_EQ(nc.Text("coordinates", nc.Var(name)), "physical_height") << name;

  // This run passes no height options either, so physical_height is gone along with the spectra,
  // and snr has no coordinate left to name.
  const CliResult moments = Combine(files, {"--no-spectra", "--force"});
  ASSERT_EQ(moments.exitCode, 0) << moments.err;
  NetcdfReader without((dir_ / "day.nc").string());
  EXPECT_FALSE(without.HasVariable("spectrum"));
  EXPECT_FALSE(without.HasVariable("physical_height"));
  EXPECT_TRUE(without.HasVariable("snr"));
  EXPECT_EQ(without.Text("coordinates", without.Var("snr")), "<none>");
}

TEST_F(CliCombine, ARefusedFileLeavesNothingWritten) {
  const std::string a = Write("a.tl", 0), b = Write("b.tl", 1);
  // short.tl has 3 records where 2 x 2 = 4 are needed. odd.tl has the 4 x 1024 bytes of four
  // records and 7 more, so it is long enough but not a whole number of records.
  WriteBytes(dir_ / "short.tl", SpectrumBytes(3, 1.0f));
  WriteBytes(dir_ / "odd.tl", std::vector<std::uint8_t>(4 * 1024 + 7, 0));
  // Passes the checks by its size, fails as it is loaded: a NaN among its values.
  WriteBytes(dir_ / "nan.tl", SpectrumBytes(4, 1.0f, {{2, 3, std::nanf("")}}));
  const std::string missing = (dir_ / "missing.tl").string();
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> extra;
    std::vector<std::string> errLines;  // the start of each line of standard error
  };
  // Files refused by the checks are named one by one, in the order given, followed by a count.
  // nan.tl gets past the checks and fails while the batch is already running, so the last line
  // there has no count.
  const Case cases[] = {
      {"a file too short",
       {a, (dir_ / "short.tl").string(), b},
       {},
       {(dir_ / "short.tl").string() + ": Error: Requested number of records exceeds file size.",
        "Error: 1 of 3 files cannot be combined"}},
      {"two refused, both named",
       {(dir_ / "odd.tl").string(), a, missing},
       {},
       {(dir_ / "odd.tl").string() + ": Error: Unexpected file size.",
        missing + ": Error: The file does not exist.", "Error: 2 of 3 files cannot be combined"}},
      {"a name without a time",
       {a, b},
       {"--time", "name:%Y%m%d"},
       {a + ": Error: the name does not hold a time", b + ": Error: the name does not hold a time",
        "Error: 2 of 2 files cannot be combined"}},
      {"a file that fails as it is loaded",
       {a, (dir_ / "nan.tl").string(), b},
       {"--time", "order", "-j", "3"},
       {(dir_ / "nan.tl").string() + ": Error: Data convert error.", "Error: a file could not be combined"}},
  };
  // Taken after the inputs are written, so anything new in the folder later comes from the
  // command.
  const std::set<std::string> before = FilesIn(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Combine(c.files, c.extra);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    std::vector<std::string> lines;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    // ASSERT, because the loop below uses the index of one list for the other. Only the start of
    // each line is compared, so a message may go on after it.
    ASSERT_EQ(lines.size(), c.errLines.size()) << r.err;
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(c.errLines[i], 0), 0u) << lines[i];
    // Neither the output nor a temporary file.
    EXPECT_EQ(FilesIn(dir_.path()), before);
  }
}

TEST_F(CliCombine, AnExistingOutputNeedsForce) {
  // One file is enough for --combine and gives a time dimension of length 1.
  const std::vector<std::string> files{Write("a.tl", 0)};
  WriteText(dir_ / "day.nc", "old");
  const CliResult kept = Combine(files, {});
  // An existing output is a failure at run time with exit code 1; the old text must still be there
  // afterwards.
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
  EXPECT_EQ(ReadText(dir_ / "day.nc"), "old");
  const CliResult forced = Combine(files, {"--force"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(NetcdfReader((dir_ / "day.nc").string()).Dim("time"), 1u);
}

TEST_F(CliCombine, UsageErrors) {
  const std::string a = Write("a.tl", 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* errContains;
  };
  // --combine writes one file, so it needs -o with a file name and refuses a folder. --time
  // belongs to --combine, and a height step of 0 would put all heights in one place.
  const Case cases[] = {
      {"no -o", {"convert", a, "--to", "netcdf", "--combine"}, "-o"},
      {"-o a folder",
       {"convert", a, "--to", "netcdf", "--combine", "-o", (dir_ / "out").string() + "/"},
       "-o"},
      {"--time without --combine",
       {"convert", a, "--to", "netcdf", "--time", "order", "-o", (dir_ / "x.nc").string()},
       "--combine"},
      {"a height step of 0",
       {"convert", a, "--to", "netcdf", "--combine", "--height-step", "0", "-o", (dir_ / "x.nc").string()},
       "--height-step"},
  };
  const std::set<std::string> before = FilesIn(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(c.args);
    // A usage error gives 2, where a refused input file gives 1. The folder is compared too, so
    // neither x.nc nor the folder "out" may appear.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    EXPECT_EQ(FilesIn(dir_.path()), before);
  }
}

}  // namespace
}  // namespace orrimap::cli_test
