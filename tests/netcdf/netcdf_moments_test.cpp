// The spectral moments of each record as variables of the NetCDF file, read back through the
// library: the values as computed, fill values where a moment or point is not defined, CF flags,
// units, and the settings as attributes.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/spectrum_dataset.h"
#include "moments/spectral_moments.h"
#include "netcdf/moment_data_set.h"
#include "netcdf/netcdf_file.h"
#include "tests/data_support/moment_records.h"
#include "tests/netcdf_support/netcdf_reader.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

using test_support::MomentDataSet;
using test_support::NetcdfReader;
using test_support::TempDir;

// Every read of a per-record variable below asks for this many values, one for each record of
// MomentDataSet.
constexpr std::size_t kRecords = test_support::kMomentRecordCount;

// Writes the data set into the caller's folder and returns the path. The caller keeps the TempDir
// alive while it reads, as the file lives in that folder.
std::string Written(const SpectrumDataSet& ds, const TempDir& dir, const schema::SchemaSettings& settings) {
  const std::string path = (dir / "run7.nc").string();
  WriteNetcdf(ds, path, {"orrimap-cli 1.02", "2026-12-16T08:30:00Z"}, settings);
  return path;
}

// Two NaNs count as the same whatever their payload, since here NaN only says that a moment is not
// defined. Other values must agree in each bit, so 0.0 and -0.0 differ.
bool SameNumber(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Pairs a variable's name in the file with the member it is written from, so that one loop can
// check them all through the member pointer.
struct MomentVariable {
  const char* name;
  double RecordMoments::*field;
};
constexpr MomentVariable kMoments[] = {
    {"noise_level", &RecordMoments::noiseLevel},
    {"noise_max", &RecordMoments::noiseMax},
    {"snr", &RecordMoments::snrDb},
    {"doppler_shift", &RecordMoments::dopplerShift},
    {"spectral_width", &RecordMoments::spectralWidth},
    {"signal_power", &RecordMoments::signalPower},
    {"skewness", &RecordMoments::skewness},
    {"kurtosis", &RecordMoments::kurtosis},
};

// The points are optional in the record, unlike the moments, which use NaN. An empty one has to
// appear in the file as schema::kNoPoint.
struct PointVariable {
  const char* name;
  std::optional<int> RecordMoments::*field;
};
constexpr PointVariable kPoints[] = {
    {"peak_point", &RecordMoments::peakPoint},
    {"left_point", &RecordMoments::leftPoint},
    {"right_point", &RecordMoments::rightPoint},
};

// Compares the file with moments computed separately from the same data set and settings. It
// therefore tests how they are stored, not whether the computation is right.
TEST(NetcdfMoments, ValuesAreTheComputedMomentsAndTheSettingsAttributes) {
  struct Case {
    const char* name;
    schema::SchemaSettings settings;
  };
  // The settings are given by position, so the order of the members matters here: in the second
  // case 8 is the averages, 1 the minimum width and 0.25 the point step.
  const Case cases[] = {
      {"defaults", {}},
      {"averaged, in m/s, every region wide enough", {{8, 1, 0.25}, "m s-1"}},
      {"wider minimum width", {{1, 5, 1.0}, "1"}},
      {"every step off", {PlainMomentOptions({2, 3, 0.5})}},
      {"some steps off, the most peaks", {{1, 3, 1.0, 4, false, 0, kMostPeaks, false}}},
  };
  const SpectrumDataSet ds = MomentDataSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    NetcdfReader nc(Written(ds, dir, c.settings));
    // The case's own settings must be used here too; with the defaults, the wanted moments could
    // differ from those written.
    const std::vector<RecordMoments> want = ComputeDataSetMoments(ds, c.settings.moments).records;
    // The loops below index want by record up to kRecords, so a different size has to end the test
    // first.
    ASSERT_EQ(want.size(), kRecords);
    // The ids come from the file just opened, and are looked up again for each case.
    const std::vector<int> setHeight{nc.DimId("set"), nc.DimId("height")};

    for (const MomentVariable& v : kMoments) {
      SCOPED_TRACE(v.name);
      EXPECT_EQ(nc.DimsOf(v.name), setHeight);
      // Height varies fastest, so the flat index is the record number less one: with 2 heights,
      // index 3 is set 2, height 2, which is record 4.
      const std::vector<double> got = nc.Values<double>(v.name, kRecords);
      for (std::size_t r = 0; r < kRecords; ++r)
        EXPECT_TRUE(SameNumber(got[r], want[r].*v.field)) << "record " << r + 1 << ": " << got[r];
    }
    for (const PointVariable& v : kPoints) {
      SCOPED_TRACE(v.name);
      EXPECT_EQ(nc.DimsOf(v.name), setHeight);
      const std::vector<int> got = nc.Values<int>(v.name, kRecords);
      // An empty optional is wanted as the fill value, so the same line covers records with and
      // without a signal.
      for (std::size_t r = 0; r < kRecords; ++r)
        EXPECT_EQ(got[r], (want[r].*v.field).value_or(schema::kNoPoint)) << "record " << r + 1;
    }
    EXPECT_EQ(nc.DimsOf("moment_flags"), setHeight);
    const std::vector<std::uint16_t> flags = nc.Values<std::uint16_t>("moment_flags", kRecords);
    for (std::size_t r = 0; r < kRecords; ++r) EXPECT_EQ(flags[r], want[r].flags) << "record " << r + 1;

    EXPECT_EQ(nc.Attribute<int>("averages"), std::vector<int>{c.settings.moments.averages});
    EXPECT_EQ(nc.Attribute<int>("min_width"), std::vector<int>{c.settings.moments.minWidth});
    EXPECT_EQ(nc.Attribute<double>("point_step"), std::vector<double>{c.settings.moments.pointStep});
    // How the moments were computed, each setting a number (on, off as 1, 0).
    const MomentOptions& o = c.settings.moments;
    EXPECT_EQ(nc.Attribute<int>("clutter"), std::vector<int>{o.clutter});
    EXPECT_EQ(nc.Attribute<int>("interference"), std::vector<int>{o.interference ? 1 : 0});
    EXPECT_EQ(nc.Attribute<int>("min_noise_points"), std::vector<int>{o.minNoisePoints});
    EXPECT_EQ(nc.Attribute<int>("max_peaks"), std::vector<int>{o.maxPeaks});
    EXPECT_EQ(nc.Attribute<int>("continuity"), std::vector<int>{o.continuity ? 1 : 0});
  }
}

// Looks at single records by index: 0 has a signal, 1 has none, 2 wraps across the ends and 3 is
// too narrow.
TEST(NetcdfMoments, WhatIsNotDefinedIsTheFillValueNeverZero) {
  const SpectrumDataSet ds = MomentDataSet();
  TempDir dir;
  NetcdfReader nc(Written(ds, dir, {}));
  // What the records are there for: a signal, none, a wrapped region, a too narrow one.
  EXPECT_EQ(nc.Values<std::uint16_t>("moment_flags", kRecords),
            (std::vector<std::uint16_t>{0, kNoSignal, kWrapsAround, kTooNarrow | kNegativeValue}));

  for (const MomentVariable& v : kMoments) {
    SCOPED_TRACE(v.name);
    // Read as a list so that its length can be checked before its first element is used.
    const std::vector<double> fill = nc.Attribute<double>("_FillValue", nc.Var(v.name));
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_TRUE(std::isnan(fill[0]));
    const std::vector<double> got = nc.Values<double>(v.name, kRecords);
    EXPECT_FALSE(std::isnan(got[0])) << "the line's moments are defined";
    // The noise level and its maximum are left out of the NaN checks, because they do not depend
    // on a signal having been found.
    const bool noiseOnly = v.field == &RecordMoments::noiseLevel || v.field == &RecordMoments::noiseMax;
    if (!noiseOnly) {
      EXPECT_TRUE(std::isnan(got[1])) << "no signal: " << got[1];
      EXPECT_TRUE(std::isnan(got[3])) << "too narrow: " << got[3];
    }
  }
  for (const PointVariable& v : kPoints) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(nc.Attribute<int>("_FillValue", nc.Var(v.name)), std::vector<int>{schema::kNoPoint});
    const std::vector<int> got = nc.Values<int>(v.name, kRecords);
    EXPECT_EQ(got[1], schema::kNoPoint) << "no signal";
    // Record 4 shows the difference between the two tables: its region is too narrow for the
    // moments, which are NaN, but the peak was found and its points are kept.
    EXPECT_EQ(got[3], 50) << "too narrow, yet a signal";
  }
  // The wrapped region starts after it ends.
  EXPECT_GT(nc.Ints("left_point", kRecords)[2], nc.Ints("right_point", kRecords)[2]);
}

// Masks and meanings are matched by position, so the third name, wraps_around, belongs to the
// third mask, 4. A new flag has to be added to both lists in the same place.
TEST(NetcdfMoments, FlagsCarryTheirCfMasksAndMeanings) {
  const SpectrumDataSet ds = MomentDataSet();
  TempDir dir;
  NetcdfReader nc(Written(ds, dir, {}));
  const int flags = nc.Var("moment_flags");
  // Ten flags need masks up to 512, which is more than eight bits can hold, hence the unsigned
  // sixteen-bit type.
  EXPECT_EQ(nc.VarType("moment_flags"), NC_USHORT);
  EXPECT_EQ(nc.Attribute<std::uint16_t>("flag_masks", flags),
            (std::vector<std::uint16_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}));
  EXPECT_EQ(nc.Text("flag_meanings", flags),
            "no_signal too_narrow wraps_around negative_value noise_not_positive clutter_removed "
            "interference_removed noise_minimum_applied other_peaks weaker_peak_chosen");
  EXPECT_EQ(nc.Text("long_name", flags), "moment flags");
  // Every record has its flags: no value may be read as missing.
  EXPECT_FALSE(nc.HasAttribute("_FillValue", flags));
}

// Only the shift and the width follow the unit of the point axis. The SNR stays in dB and the two
// shape moments have no dimension in either case.
TEST(NetcdfMoments, ShiftAndWidthAreInThePointUnit) {
  struct Case {
    const char* name;
    std::string shiftUnit;
  };
  const Case cases[] = {{"points", "1"}, {"velocity", "m s-1"}};
  const SpectrumDataSet ds = MomentDataSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Default moment settings with only the unit changed, so a difference between the two cases
    // comes from the unit.
    NetcdfReader nc(Written(ds, dir, {{}, c.shiftUnit}));
    EXPECT_EQ(nc.Text("units", nc.Var("doppler_shift")), c.shiftUnit);
    EXPECT_EQ(nc.Text("units", nc.Var("spectral_width")), c.shiftUnit);
    EXPECT_EQ(nc.Text("units", nc.Var("snr")), "dB");
    EXPECT_EQ(nc.Text("units", nc.Var("skewness")), "1");
    EXPECT_EQ(nc.Text("units", nc.Var("kurtosis")), "1");
    // In the spectrum's own unit, which the file does not know.
    EXPECT_EQ(nc.Text("units", nc.Var("noise_level")), "<none>");
    EXPECT_EQ(nc.Text("units", nc.Var("signal_power")), "<none>");
  }
}

}  // namespace
}  // namespace orrimap
