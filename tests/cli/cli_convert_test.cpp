// orrimap-cli convert: the loaded values as NetCDF, read back through the NetCDF library.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <bit>
#include <cmath>

#include "cli/moment_options.h"
#include "cli/run_cli.h"
#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"
#include "tests/data_support/moment_records.h"
#include "tests/netcdf_support/netcdf_reader.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;

// The spectrum variable of a NetCDF file, as bit patterns.
std::vector<std::uint32_t> SpectrumBits(const fs::path& file, std::size_t count) {
  // Both ids start at -1, so after a failed open the calls below are given an id no open file has
  // and report errors as well. The checks are EXPECT because ASSERT can't be used in a function
  // that returns a value.
  int nc = -1, var = -1;
  EXPECT_EQ(nc_open(file.c_str(), NC_NOWRITE, &nc), NC_NOERR) << file;
  EXPECT_EQ(nc_inq_varid(nc, "spectrum", &var), NC_NOERR);
  std::vector<float> values(count);
  // The whole variable is copied, whatever its shape, with the last dimension varying fastest. So
  // count has to cover all its values: 4 * 256 = 1024 for four records of 256 points.
  EXPECT_EQ(nc_get_var_float(nc, var, values.data()), NC_NOERR);
  nc_close(nc);
  std::vector<std::uint32_t> bits;
  // Comparing bits is stricter than comparing floats: -0.0 equals 0.0 as a float but not as
  // 0x80000000 against 0, and a NaN would not even equal itself.
  for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
  return bits;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder holding
// just run.tl, and content_ stays in memory as the expected values.
class CliConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2 x 2 records with a header block; -0.0, a subnormal and the largest float among them.
    content_ = test_support::SpectrumFileContent::Filled(4, std::bit_cast<std::uint32_t>(2.5f), true);
    // Records of 256 words follow each other, so index 5 is point 6 of record 1, and index 300 =
    // 256 + 44 is point 45 of record 2.
    content_.words[5] = 0x80000000u;
    content_.words[300] = 0x00000001u;
    content_.words[1000] = 0x7f7fffffu;
    for (std::size_t i = 0; i < 256; ++i)
      content_.words[768 + i] = std::bit_cast<std::uint32_t>(float(i) + 0.1f);
    WriteBytes(dir_ / "run.tl", content_.Bytes());
  }
  // Input names are taken relative to dir_, but extra is passed on as it stands, so paths in it
  // must be complete already. The shape is fixed at 2 sets of 2 heights, which needs files of 4
  // records.
  CliResult Convert(std::vector<std::string> files, std::vector<std::string> extra) const {
    std::vector<std::string> args{"convert"};
    for (const std::string& f : files) args.push_back((dir_ / f).string());
    args.insert(args.end(), {"--nsets", "2", "--nhts", "2", "--to", "netcdf"});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  test_support::SpectrumFileContent content_;
  TempDir dir_;
};

// With -o naming a file, the values go there and standard output must stay empty. The words built
// in SetUp are the reference, so writing and reading back are checked together.
TEST_F(CliConvert, TheLoadedValuesReadBackBitForBit) {
  const CliResult r = Convert({"run.tl"}, {"-o", (dir_ / "out.nc").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(SpectrumBits(dir_ / "out.nc", 4 * 256), content_.words);
}

TEST_F(CliConvert, SeveralFilesIntoAFolderOrBesideThemselves) {
  fs::create_directory(dir_ / "b");
  WriteBytes(dir_ / "b" / "other.tl", content_.Bytes());
  // The test doesn't create nc, so the slash at the end is what marks the name as a folder. Both
  // inputs land in it under their own stems, and the subfolder b is not repeated there.
  const CliResult intoFolder =
      Convert({"run.tl", "b/other.tl"}, {"-j", "2", "-o", (dir_ / "nc").string() + "/"});
  ASSERT_EQ(intoFolder.exitCode, 0) << intoFolder.err;
  EXPECT_EQ(SpectrumBits(dir_ / "nc" / "run.nc", 4 * 256), content_.words);
  EXPECT_EQ(SpectrumBits(dir_ / "nc" / "other.nc", 4 * 256), content_.words);

  // Without -o each result goes next to its input. No --force is needed, because the first run
  // wrote into nc and left these two places free.
  const CliResult beside = Convert({"run.tl", "b/other.tl"}, {});
  ASSERT_EQ(beside.exitCode, 0) << beside.err;
  EXPECT_TRUE(fs::exists(dir_ / "run.nc"));
  EXPECT_TRUE(fs::exists(dir_ / "b" / "other.nc"));
}

// The steps build on each other in one folder: the refused run has to leave "old" in place before
// the forced run replaces it.
TEST_F(CliConvert, ExistingOutputsNeedForceAndFailuresLeaveNothingBehind) {
  WriteText(dir_ / "run.nc", "old");
  // Refusing to overwrite is a failure of the run, status 1, unlike the status 2 of a usage error.
  // The message has to name the option that would allow it.
  const CliResult kept = Convert({"run.tl"}, {"-o", (dir_ / "run.nc").string()});
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
  EXPECT_EQ(ReadText(dir_ / "run.nc"), "old");

  const CliResult forced = Convert({"run.tl"}, {"--force", "-o", (dir_ / "run.nc").string()});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(SpectrumBits(dir_ / "run.nc", 4 * 256), content_.words);

  // A file too short for 2 x 2 records: nothing written, no temporary file left.
  WriteBytes(dir_ / "short.tl", SpectrumBytes(3, 1.0f));
  fs::create_directory(dir_ / "out");
  // The failing file comes first, so this also shows that the run goes on: run.tl is still
  // converted, while the exit status reports the failure. Here the folder exists already and is
  // named without a slash.
  const CliResult failed = Convert({"short.tl", "run.tl"}, {"-o", (dir_ / "out").string()});
  EXPECT_EQ(failed.exitCode, 1);
  // rfind with position 0 can match only at the very start, so a result of 0 means the message
  // begins with the path of the failed file.
  EXPECT_EQ(failed.err.rfind((dir_ / "short.tl").string() + ": ", 0), 0u) << failed.err;
  std::vector<std::string> written;
  // The whole listing is compared, so a partial short.nc or a temporary file under whatever name
  // would make the test fail.
  for (const auto& e : fs::directory_iterator(dir_ / "out")) written.push_back(e.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"run.nc"});
}

// The expected values come from calling ComputeRecordsMoments directly on the same numbers. The
// test therefore holds the command to its options and its storage, not the arithmetic to known
// results.
TEST_F(CliConvert, TheMomentsAreComputedAsTheOptionsSay) {
  using test_support::MomentRecordValue;
  WriteBytes(dir_ / "moments.tl", test_support::SpectrumFileContent::Of(4, [](int r, int p) {
                                    return MomentRecordValue(r, p);
                                  }).Bytes());
  // This is the content of moments.tl in memory. Records and points count from 1 for
  // MomentRecordValue but from 0 in the arrays, so record 2, point 1 is at records[1][0].
  std::vector<SpectrumRecord> records(4);
  for (int rec = 1; rec <= 4; ++rec)
    for (int p = 1; p <= kPointsPerRecord; ++p)
      records[std::size_t(rec - 1)][std::size_t(p - 1)] = MomentRecordValue(rec, p);
  // What the command computes without options, and with the four.
  const MomentOptions defaults = cli::MomentSettings{}.options;
  // Only three of the four options change the computation. The point unit is merely a label in the
  // output, so it is no part of MomentOptions here and stands in the case as shiftUnit.
  MomentOptions four = defaults;
  four.averages = 8;
  four.minWidth = 1;
  four.pointStep = 0.25;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    MomentOptions computed;
    const char* shiftUnit;
  };
  // The option texts and the computed settings of a case describe the same thing twice and must be
  // changed together.
  const Case cases[] = {
      {"defaults", {}, defaults, "1"},
      {"all four",
       {"--averages", "8", "--min-width", "1", "--point-step", "0.25", "--point-unit", "m s-1"},
       four,
       "m s-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> extra = c.options;
    // Both cases write the same moments.nc, so the second would be refused without --force.
    extra.insert(extra.end(), {"--force", "-o", (dir_ / "moments.nc").string()});
    const CliResult r = Convert({"moments.tl"}, extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    test_support::NetcdfReader nc((dir_ / "moments.nc").string());
    const DataSetMoments want = ComputeRecordsMoments(records, 2, c.computed);
    const std::vector<double> shift = nc.Values<double>("doppler_shift", 4);
    const std::vector<double> width = nc.Values<double>("spectral_width", 4);
    const std::vector<std::uint16_t> flags = nc.Values<std::uint16_t>("moment_flags", 4);
    for (int rec = 1; rec <= 4; ++rec) {
      SCOPED_TRACE("record " + std::to_string(rec));
      const RecordMoments& m = want.Record(rec);
      const std::size_t i = std::size_t(rec - 1);
      // NaN stands for a value that is not defined and never equals itself, so it is tested on
      // both sides. Defined values must match exactly, with no tolerance for rounding in storage.
      EXPECT_TRUE(std::isnan(m.dopplerShift) ? std::isnan(shift[i]) : shift[i] == m.dopplerShift) << shift[i];
      EXPECT_TRUE(std::isnan(m.spectralWidth) ? std::isnan(width[i]) : width[i] == m.spectralWidth)
          << width[i];
      EXPECT_EQ(flags[i], m.flags);
    }
    // Each peak's own SNR on the peak dimension, when the records have several.
    const std::size_t slots = std::size_t(c.computed.maxPeaks);
    // A negative id means the file has no such dimension. It is expected only when more than one
    // peak per record can be kept.
    EXPECT_EQ(nc.DimId("peak") >= 0, slots > 1);
    if (slots > 1) {
      // The values lie record by record with a fixed number of slots each: with 3 slots, the first
      // peak of record 2 is at index 1 * 3 + 0 = 3, in the file as in want.peaks.
      const std::vector<double> snr = nc.Values<double>("peak_snr", 4 * slots);
      for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = 0; k < slots; ++k) {
          // NaN in the slots after a record's peaks, where the SNR is not defined too.
          const bool found = k < std::size_t(want.records[i].peakCount);
          const double expected = found ? want.peaks[i * slots + k].snrDb : std::nan("");
          const double value = snr[i * slots + k];
          EXPECT_TRUE(std::isnan(expected) ? std::isnan(value) : value == expected)
              << "record " << i + 1 << ", peak " << k + 1 << ": " << value;
        }
    }
    EXPECT_EQ(nc.Text("units", nc.Var("doppler_shift")), c.shiftUnit);
    // Comparing with a vector of one element also checks that the attribute holds a single value.
    EXPECT_EQ(nc.Attribute<int>("averages"), std::vector<int>{c.computed.averages});
    EXPECT_EQ(nc.Attribute<int>("min_width"), std::vector<int>{c.computed.minWidth});
    EXPECT_EQ(nc.Attribute<double>("point_step"), std::vector<double>{c.computed.pointStep});
    // How the moments were computed, the cleaning steps and the peaks too.
    EXPECT_EQ(nc.Attribute<int>("clutter"), std::vector<int>{c.computed.clutter});
    // The on/off settings are stored as the integers 1 and 0.
    EXPECT_EQ(nc.Attribute<int>("interference"), std::vector<int>{c.computed.interference ? 1 : 0});
    EXPECT_EQ(nc.Attribute<int>("min_noise_points"), std::vector<int>{c.computed.minNoisePoints});
    EXPECT_EQ(nc.Attribute<int>("max_peaks"), std::vector<int>{c.computed.maxPeaks});
    EXPECT_EQ(nc.Attribute<int>("continuity"), std::vector<int>{c.computed.continuity ? 1 : 0});
  }
}

TEST_F(CliConvert, OneFileWithoutItsSpectraAndWithItsHeightsInUnits) {
  const CliResult r = Convert({"run.tl"}, {"--no-spectra", "--height-start", "2", "--height-step", "0.5",
                                           "--height-unit", "km", "-o", (dir_ / "out.nc").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  test_support::NetcdfReader nc((dir_ / "out.nc").string());
  EXPECT_FALSE(nc.HasVariable("spectrum"));
  // One value per height, the start plus whole steps: 2.0 for the first and 2.0 + 0.5 = 2.5 for
  // the second.
  EXPECT_EQ(nc.Values<double>("physical_height", 2), (std::vector<double>{2.0, 2.5}));
  EXPECT_EQ(nc.Text("units", nc.Var("physical_height")), "km");
  EXPECT_EQ(nc.Text("coordinates", nc.Var("snr")), "physical_height");
  EXPECT_EQ(nc.Text("coordinates", nc.Var("height")), "<none>");
}

TEST_F(CliConvert, UsageErrors) {
  // The extension is replaced by .nc, so run.dat and run.tl in the same folder both lead to
  // run.nc. The last case needs this second file.
  WriteBytes(dir_ / "run.dat", SpectrumBytes(4, 1.0f));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* errContains;
  };
  const std::string run = (dir_ / "run.tl").string();
  // These command lines are complete and go straight to RunCli, since Convert adds --to netcdf
  // itself and could not leave it out.
  const Case cases[] = {
      {"no --to", {"convert", run, "-o", (dir_ / "x.nc").string()}, "--to"},
      {"another format", {"convert", run, "--to", "csv", "-o", (dir_ / "x.nc").string()}, "--to"},
      {"standard output", {"convert", run, "--to", "netcdf", "-o", "-"}, "standard output"},
      {"no spectra averaged", {"convert", run, "--to", "netcdf", "--averages", "0"}, "--averages"},
      {"a point step of 0", {"convert", run, "--to", "netcdf", "--point-step", "0"}, "--point-step"},
      {"two outputs of one name",
       {"convert", run, (dir_ / "run.dat").string(), "--nsets", "2", "--nhts", "2", "--to", "netcdf"},
       "run.nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    // run.nc is where the cases without -o would write, x.nc where the others would. The folder is
    // shared, so a file left by one case would fail the later ones too.
    EXPECT_FALSE(fs::exists(dir_ / "run.nc"));
    EXPECT_FALSE(fs::exists(dir_ / "x.nc"));
  }
}

}  // namespace
}  // namespace orrimap::cli_test
