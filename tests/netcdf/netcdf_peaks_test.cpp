// Every peak of each record in the NetCDF file, one file's and a campaign's, read back through the
// library: each peak's quantities on the peak dimension with the echo's attributes, fills in the
// slots after a record's peaks, the echo's peak, and the flags of sixteen bits.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "moments/dataset_moments.h"
#include "netcdf/campaign_netcdf.h"
#include "netcdf/hand_made_peaks.h"
#include "netcdf/moment_data_set.h"
#include "netcdf/netcdf_file.h"
#include "schema/campaign_schema.h"
#include "tests/netcdf_support/netcdf_reader.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

using test_support::HandMadePeakOptions;
using test_support::HandMadePeaks;
using test_support::MomentDataSet;
using test_support::NetcdfReader;
using test_support::TempDir;

// Fixed program name and time, shared by the tests that write files here, so that nothing written
// depends on the clock.
const Provenance kProvenance{"orrimap-cli 1.02", "2027-01-02T08:00:00Z"};

// Each peak's variable, the echo's of the same quantity, and the field it holds.
struct PeakDouble {
  const char* name;
  const char* echo;
  double PeakMoments::*field;
};
// Each name is the echo's with peak_ in front. The echo's name is kept beside it because the two
// variables must carry the same attributes.
constexpr PeakDouble kPeakDoubles[] = {
    {"peak_signal_power", "signal_power", &PeakMoments::signalPower},
    {"peak_snr", "snr", &PeakMoments::snrDb},
    {"peak_doppler_shift", "doppler_shift", &PeakMoments::dopplerShift},
    {"peak_spectral_width", "spectral_width", &PeakMoments::spectralWidth},
    {"peak_skewness", "skewness", &PeakMoments::skewness},
    {"peak_kurtosis", "kurtosis", &PeakMoments::kurtosis},
};
struct PeakInt {
  const char* name;
  const char* echo;
  // A plain int, not an optional as in RecordMoments, so the value cannot say whether the peak
  // exists; the record's peakCount has to.
  int PeakMoments::*field;
};
// The doubled word in peak_peak_point is the same prefix before the echo's peak_point, not a slip.
constexpr PeakInt kPeakInts[] = {
    {"peak_peak_point", "peak_point", &PeakMoments::peakPoint},
    {"peak_left_point", "left_point", &PeakMoments::leftPoint},
    {"peak_right_point", "right_point", &PeakMoments::rightPoint},
    {"peak_signal_points", "signal_points", &PeakMoments::signalPoints},
};

// NaN matches any NaN, which lets a peak that was found but has no defined SNR pass; other values
// must be equal bit for bit.
bool SameNumber(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The file's peaks, echo marks, peak counts and flags, step by step (one file: one step), are
// `steps`' own: a peak's value in its slot, the fill in the slots after a record's peaks. `outer`
// are the dimensions before (set, height[, peak]).
void ExpectPeaksOf(const NetcdfReader& nc, const std::vector<DataSetMoments>& steps,
                   const std::vector<int>& outer) {
  // Sizes are taken from the first step, so steps must not be empty, and each step must have the
  // same number of records and slots.
  const std::size_t records = steps.front().records.size();
  const std::size_t slots = std::size_t(steps.front().options.maxPeaks);
  const std::size_t all = steps.size() * records;
  // Fatal, because the slot count gives the size of the reads and the index of each peak from here
  // on.
  ASSERT_EQ(nc.Dim("peak"), slots);
  EXPECT_EQ(nc.DimsOf("peak"), std::vector<int>{nc.DimId("peak")});
  std::vector<int> want(slots);
  // The coordinate counts peaks from 1, while the slots in memory count from 0.
  for (std::size_t k = 0; k < slots; ++k) want[k] = int(k) + 1;
  EXPECT_EQ(nc.Ints("peak", slots), want);
  // For one file outer is empty and the dimensions are (set, height); for a campaign time comes
  // first. The peak dimension is added last, so it varies fastest.
  std::vector<int> onRecords = outer;
  for (const char* d : {"set", "height"}) onRecords.push_back(nc.DimId(d));
  std::vector<int> onPeaks = onRecords;
  onPeaks.push_back(nc.DimId("peak"));

  // The slot of step t, record i (from 0), peak k, and whether it holds a found peak.
  const auto found = [&](std::size_t t, std::size_t i, std::size_t k) {
    // Peaks fill their slots from the front: with a count of 2 and three slots, slots 0 and 1 are
    // found and slot 2 must hold the fill.
    return k < std::size_t(steps[t].records[i].peakCount);
  };
  const auto peak = [&](std::size_t t, std::size_t i, std::size_t k) -> const PeakMoments& {
    return steps[t].peaks[i * slots + k];
  };
  for (const PeakDouble& v : kPeakDoubles) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(nc.DimsOf(v.name), onPeaks);
    const std::vector<double> got = nc.Values<double>(v.name, all * slots);
    for (std::size_t t = 0; t < steps.size(); ++t)
      for (std::size_t i = 0; i < records; ++i)
        for (std::size_t k = 0; k < slots; ++k) {
          // With 4 records of 3 slots, step 1, record index 2, slot 1 is at (1 * 4 + 2) * 3 + 1 =
          // 19.
          const double value = got[(t * records + i) * slots + k];
          // The count decides and not the value, since a found peak may itself be NaN: the
          // hand-made records with two peaks have no SNR.
          if (found(t, i, k))
            EXPECT_TRUE(SameNumber(value, peak(t, i, k).*v.field))
                << "step " << t << ", record " << i + 1 << ", peak " << k + 1 << ": " << value;
          else
            EXPECT_TRUE(std::isnan(value)) << "step " << t << ", record " << i + 1 << ", peak " << k + 1;
        }
    const std::vector<double> fill = nc.Attribute<double>("_FillValue", nc.Var(v.name));
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_TRUE(std::isnan(fill[0]));
    // Compared with the echo's variable in the same file, so a change of wording or unit has to
    // reach both.
    EXPECT_EQ(nc.Text("long_name", nc.Var(v.name)), nc.Text("long_name", nc.Var(v.echo)));
    EXPECT_EQ(nc.Text("units", nc.Var(v.name)), nc.Text("units", nc.Var(v.echo)));
  }
  for (const PeakInt& v : kPeakInts) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(nc.DimsOf(v.name), onPeaks);
    const std::vector<int> got = nc.Ints(v.name, all * slots);
    for (std::size_t t = 0; t < steps.size(); ++t)
      for (std::size_t i = 0; i < records; ++i)
        for (std::size_t k = 0; k < slots; ++k)
          EXPECT_EQ(got[(t * records + i) * slots + k],
                    found(t, i, k) ? peak(t, i, k).*v.field : schema::kNoPoint)
              << "step " << t << ", record " << i + 1 << ", peak " << k + 1;
    // A count of the echo is defined everywhere; a peak's has the fill of the points.
    EXPECT_EQ(nc.Attribute<int>("_FillValue", nc.Var(v.name)), std::vector<int>{schema::kNoPoint});
    EXPECT_EQ(nc.Text("long_name", nc.Var(v.name)), nc.Text("long_name", nc.Var(v.echo)));
  }

  // The wanted per-record values are gathered step by step and record by record, the order in
  // which the file's arrays are read.
  std::vector<int> echo, counts;
  std::vector<std::uint16_t> flags;
  for (const DataSetMoments& m : steps)
    for (const RecordMoments& r : m.records) {
      // The index from 0 becomes a peak number from 1, to match the peak coordinate: index 1 is
      // written as 2. A negative index means no echo and becomes the fill.
      echo.push_back(r.echoPeak >= 0 ? r.echoPeak + 1 : schema::kNoPoint);
      // A record without peaks has a true count of 0, so no fill is wanted here.
      counts.push_back(r.peakCount);
      flags.push_back(r.flags);
    }
  EXPECT_EQ(nc.DimsOf("echo_peak"), onRecords);
  EXPECT_EQ(nc.Ints("echo_peak", all), echo);
  EXPECT_EQ(nc.Attribute<int>("_FillValue", nc.Var("echo_peak")), std::vector<int>{schema::kNoPoint});
  EXPECT_EQ(nc.Text("long_name", nc.Var("echo_peak")), "peak chosen as the echo");
  EXPECT_EQ(nc.Ints("peak_count", all), counts);
  EXPECT_EQ(nc.Values<std::uint16_t>("moment_flags", all), flags);
}

// Covers computed moments, which go through the real path, and hand-made ones, which are sure to
// include records with none, one, two and three peaks.
TEST(NetcdfPeaks, EveryPeakReadsBackAsTheMomentsGaveIt) {
  const SpectrumDataSet ds = MomentDataSet();
  MomentOptions most = HandMadePeakOptions();
  most.maxPeaks = kMostPeaks;
  struct Case {
    const char* name;
    schema::SchemaSettings settings;
    bool byHand;
  };
  const Case cases[] = {
      {"computed, the defaults", {}, false},
      {"computed, the most peaks, in m s-1", {most, "m s-1"}, false},
      {"by hand", {HandMadePeakOptions()}, true},
      {"by hand, in m s-1", {HandMadePeakOptions(), "m s-1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = (dir / "run7.nc").string();
    // The content is built with moments for the case's settings; the hand-made ones then take
    // their place while the spectra stay those of ds.
    schema::DataSetContent content(ds, c.settings.moments);
    // The hand-made moments carry the same options as the case's settings. Moments made with other
    // options would be refused by WriteNetcdf.
    if (c.byHand) content.moments = HandMadePeaks(2, 2);
    WriteNetcdf(content, path, kProvenance, c.settings);
    NetcdfReader nc(path);
    // Made anew rather than taken from content, so the wanted values are independent of the object
    // that was written.
    const DataSetMoments want =
        c.byHand ? HandMadePeaks(2, 2) : ComputeDataSetMoments(ds, c.settings.moments);
    // One file has no dimension before set, hence the empty list.
    ExpectPeaksOf(nc, {want}, {});
    EXPECT_EQ(nc.Text("units", nc.Var("peak_doppler_shift")), c.settings.shiftUnit);
    EXPECT_EQ(nc.Attribute<int>("max_peaks"), std::vector<int>{c.settings.moments.maxPeaks});
  }
}

// Ties the echo's variables to the slot that echo_peak names, using a record whose echo is not its
// first peak.
TEST(NetcdfPeaks, TheEchoIsItsPeakNotAlwaysTheStrongest) {
  TempDir dir;
  const std::string path = (dir / "run7.nc").string();
  const SpectrumDataSet ds = MomentDataSet();
  schema::DataSetContent content(ds, HandMadePeakOptions());
  content.moments = HandMadePeaks(2, 2);
  WriteNetcdf(content, path, kProvenance, {HandMadePeakOptions()});
  NetcdfReader nc(path);
  // Records 1..4 have 1, 2, 3 and no peaks; of three the echo is the second.
  EXPECT_EQ(nc.Ints("echo_peak", 4), (std::vector<int>{1, 1, 2, schema::kNoPoint}));
  const std::vector<double> snr = nc.Values<double>("snr", 4), peaks = nc.Values<double>("peak_snr", 12);
  // Record 3 has index 2 and three slots, so its second peak is at 2 * 3 + 1 = 7. Its SNR is 20 -
  // 5 + 3.01 = 18.01 dB, below the first peak's 23; a writer that took the first slot would fail.
  EXPECT_TRUE(SameNumber(snr[2], peaks[2 * 3 + 1]));
  EXPECT_TRUE(std::isnan(snr[3]));
  EXPECT_EQ(nc.Ints("peak_point", 4)[2], nc.Ints("peak_peak_point", 12)[2 * 3 + 1]);
}

// With at most one peak the echo says everything, so the file keeps its plain layout. Both cases
// have a limit of one peak but differ in the other steps.
TEST(NetcdfPeaks, OnePeakHasNoPeakDimensionNorVariablesOfPeaks) {
  const SpectrumDataSet ds = MomentDataSet();
  MomentOptions onePeak;
  onePeak.maxPeaks = 1;
  struct Case {
    const char* name;
    MomentOptions options;
  };
  for (const Case& c : {Case{"every step off", PlainMomentOptions()}, Case{"the other steps on", onePeak}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = (dir / "run7.nc").string();
    WriteNetcdf(ds, path, kProvenance, {c.options});
    NetcdfReader nc(path);
    // The reader gives -1 for a dimension that the file does not have.
    EXPECT_EQ(nc.DimId("peak"), -1);
    for (const char* name : {"peak", "echo_peak", "peak_count", "peak_snr", "peak_peak_point"})
      EXPECT_FALSE(nc.HasVariable(name)) << name;
    // Despite its name this is the echo's own variable, so it stays when the variables of the
    // peaks are left out.
    EXPECT_TRUE(nc.HasVariable("peak_point"));
    EXPECT_EQ(nc.Attribute<int>("max_peaks"), std::vector<int>{1});
  }
}

// The content has three slots per record and the settings allow two, so the two disagree on the
// length of the peak dimension.
TEST(NetcdfPeaks, MomentsOfOtherSettingsAreRefusedBeforeTheFileIsMade) {
  TempDir dir;
  const std::string path = (dir / "run7.nc").string();
  const SpectrumDataSet ds = MomentDataSet();
  const schema::DataSetContent content(ds, HandMadePeakOptions());
  MomentOptions fewer = HandMadePeakOptions();
  fewer.maxPeaks = 2;
  EXPECT_THROW(WriteNetcdf(content, path, kProvenance, {fewer}), std::invalid_argument);
  // The check has to come before the file is created; otherwise a failed call would leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// 2 data sets x 2 heights of the moment records, step k's file name its own.
SpectrumDataSet StepDataSet(int k) {
  SpectrumDataSet ds = MomentDataSet();
  ds.FileName = "/data/day/run" + std::to_string(k) + ".tl";
  return ds;
}

// Writes two steps whose peaks differ and checks both the values and the storage: chunk shapes,
// compression and the settings' attributes.
TEST(NetcdfPeaks, ACampaignCarriesEveryPeakOfEachFileChunkedOneFilePerChunk) {
  struct Case {
    const char* name;
    int level;
  };
  for (const Case& c : {Case{"compressed", kCampaignDeflateLevel}, Case{"not compressed", 0}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = (dir / "day.nc").string();
    schema::CampaignDescription campaign;
    // These sizes have to match the 2 x 2 moments and data sets appended below.
    campaign.nsets = 2;
    campaign.nhts = 2;
    campaign.files = 2;
    campaign.folder = "/data/day/";
    const schema::SchemaSettings settings{HandMadePeakOptions(), "m s-1"};
    // The step shifts the peak counts: records 1 to 4 have 1, 2, 3, 0 peaks in the first file and
    // 2, 3, 0, 1 in the second, so steps in the wrong order would be noticed.
    const std::vector<DataSetMoments> steps{HandMadePeaks(2, 2, 0), HandMadePeaks(2, 2, 1)};
    {
      CampaignNetcdf nc(path, schema::DescribeCampaign(campaign, kProvenance, settings), c.level);
      for (std::size_t k = 0; k < steps.size(); ++k) {
        const SpectrumDataSet ds = StepDataSet(int(k));
        schema::DataSetContent content(ds, settings.moments, 1798761600 + 600.0 * double(k));
        // The spectra are the same in both steps; the replaced moments are what tells them apart,
        // and they must be in place before Prepare.
        content.moments = steps[k];
        nc.Append(nc.Prepare(content));
      }
      // Closed before the reader opens the path, with the scope ending the writer as well.
      nc.Close();
    }
    NetcdfReader nc(path);
    ASSERT_EQ(nc.Dim("time"), 2u);
    ExpectPeaksOf(nc, steps, {nc.DimId("time")});
    // Without compression the expected value is a default Compression; otherwise its last member
    // must be the very level passed to the writer.
    const NetcdfReader::Compression compression =
        c.level > 0 ? NetcdfReader::Compression{1, 1, c.level} : NetcdfReader::Compression{};
    for (const char* name : {"peak_snr", "peak_peak_point", "peak_signal_points"}) {
      SCOPED_TRACE(name);
      // One chunk is one file's whole block, 1 x 2 x 2 x 3 = 12 values, so appending a file never
      // has to touch another file's chunk.
      EXPECT_EQ(nc.ChunkSizes(name), (std::vector<std::size_t>{1, 2, 2, 3}));
      EXPECT_EQ(nc.CompressionOf(name), compression);
    }
    for (const char* name : {"echo_peak", "moment_flags"}) {
      SCOPED_TRACE(name);
      // Per-record variables have no peak dimension, so their chunk is one file's 2 x 2 records.
      EXPECT_EQ(nc.ChunkSizes(name), (std::vector<std::size_t>{1, 2, 2}));
      EXPECT_EQ(nc.CompressionOf(name), compression);
    }
    EXPECT_EQ(nc.Text("units", nc.Var("peak_spectral_width")), "m s-1");
    EXPECT_EQ(nc.Attribute<int>("max_peaks"), std::vector<int>{3});
    EXPECT_EQ(nc.Attribute<int>("clutter"), std::vector<int>{settings.moments.clutter});
    EXPECT_EQ(nc.Attribute<int>("continuity"), std::vector<int>{1});
  }
}

}  // namespace
}  // namespace orrimap
