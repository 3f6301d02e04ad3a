// The data set as NetCDF-4, read back through the NetCDF library: every value bit for bit, the
// dimensions, coordinates and attributes.
#include "netcdf/netcdf_file.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "tests/netcdf_support/netcdf_reader.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

using test_support::TempDir;

using Reader = test_support::NetcdfReader;

float Bits(std::uint32_t u) { return std::bit_cast<float>(u); }

// 3 data sets x 2 heights; every value differs, and some are patterns a conversion would lose.
SpectrumDataSet DataSet(const std::vector<std::uint32_t>& special) {
  SpectrumDataSet ds;
  RecordedMessages messages;
  EXPECT_TRUE(ds.AllocateRecords(3, 2, messages));
  float* values = ds.Records()->data();
  for (std::size_t i = 0; i < 6 * 256; ++i) values[i] = static_cast<float>(i) * 0.25f + 1.0f;
  for (std::size_t i = 0; i < special.size(); ++i) values[i * 97] = Bits(special[i]);
  ds.FileName = "/data/campaign/run7.tl";
  ds.RecInFile = 6;
  ds.MinVal = -3.5f;
  ds.MaxVal = 384.75f;
  ds.SecondMinVal = 1.0f;
  return ds;
}

TEST(NetcdfFile, EveryValueReadsBackBitForBit) {
  const std::vector<std::uint32_t> special{
      0x80000000u,  // -0.0
      0x7fc00001u,  // quiet NaN with a payload
      0xffc12345u,  // negative quiet NaN with a payload
      0x7f800000u,  // +infinity
      0xff800000u,  // -infinity
      0x00000001u,  // smallest subnormal
      0x807fffffu,  // largest negative subnormal
      0x7f7fffffu,  // largest float
      0x7149f2cau,  // 1e30, beyond what a fill value would mask
  };
  const SpectrumDataSet ds = DataSet(special);
  TempDir dir;
  const std::string path = (dir / "run7.nc").string();
  WriteNetcdf(ds, path, {"orrimap-cli 1.02", "2026-12-16T08:30:00Z"});

  Reader nc(path);
  EXPECT_EQ(nc.Format(), NC_FORMAT_NETCDF4);
  const std::vector<float> values = nc.Floats("spectrum", 6 * 256);
  const float* loaded = ds.Records()->data();
  for (std::size_t i = 0; i < values.size(); ++i)
    ASSERT_EQ(std::bit_cast<std::uint32_t>(values[i]), std::bit_cast<std::uint32_t>(loaded[i]))
        << "value " << i;
}

TEST(NetcdfFile, DimensionsCoordinatesAndAttributesDescribeTheLoad) {
  const SpectrumDataSet ds = DataSet({});
  TempDir dir;
  const std::string path = (dir / "run7.nc").string();
  WriteNetcdf(ds, path, {"orrimap-cli 1.02", "2026-12-16T08:30:00Z"});

  Reader nc(path);
  EXPECT_EQ(nc.Dim("set"), 3u);
  EXPECT_EQ(nc.Dim("height"), 2u);
  EXPECT_EQ(nc.Dim("point"), 256u);
  EXPECT_EQ(nc.DimsOf("spectrum"),
            (std::vector<int>{nc.DimId("set"), nc.DimId("height"), nc.DimId("point")}));
  EXPECT_EQ(nc.Ints("set", 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(nc.Ints("height", 2), (std::vector<int>{1, 2}));
  const std::vector<float> points = nc.Floats("point", 256);
  EXPECT_EQ(points.front(), -127.0f);
  EXPECT_EQ(points[127], 0.0f);
  EXPECT_EQ(points.back(), 128.0f);
  // Record 4 is height 2 of data set 2: (set 2, height 2) in the variable.
  const std::vector<float> values = nc.Floats("spectrum", 6 * 256);
  EXPECT_EQ(values[(1 * 2 + 1) * 256 + 9], ds.Value(4, 10));

  EXPECT_EQ(nc.Text("Conventions"), "CF-1.8");
  EXPECT_EQ(nc.Text("title"), "Spectra of run7.tl");
  EXPECT_EQ(nc.Text("history"), "2026-12-16T08:30:00Z orrimap-cli 1.02 convert /data/campaign/run7.tl");
  EXPECT_NE(nc.Text("source").find("run7.tl"), std::string::npos);
  EXPECT_EQ(nc.Text("source_file"), "/data/campaign/run7.tl");
  EXPECT_EQ(nc.Int("NSETS"), 3);
  EXPECT_EQ(nc.Int("NHTS"), 2);
  EXPECT_EQ(nc.Float("minimum"), -3.5f);
  EXPECT_EQ(nc.Float("maximum"), 384.75f);
  EXPECT_EQ(nc.Float("second_lowest"), 1.0f);
  // No fill value: nothing loaded can be read as missing.
  EXPECT_FALSE(nc.HasAttribute("_FillValue", nc.Var("spectrum")));
}

TEST(NetcdfFile, NoSecondLowestValueLeavesItsAttributeOut) {
  SpectrumDataSet ds = DataSet({});
  ds.SecondMinVal = kNoSecondMin;
  TempDir dir;
  const std::string path = (dir / "flat.nc").string();
  WriteNetcdf(ds, path, {"orrimap-cli 1.02", "2026-12-16T08:30:00Z"});
  EXPECT_FALSE(Reader(path).HasAttribute("second_lowest"));
}

TEST(NetcdfFile, AFolderThatDoesNotExistIsTheLibrarysError) {
  const SpectrumDataSet ds = DataSet({});
  TempDir dir;
  const std::string path = (dir / "none" / "x.nc").string();
  try {
    WriteNetcdf(ds, path, {"orrimap-cli 1.02", "2026-12-16T08:30:00Z"});
    FAIL() << "no error";
  } catch (const NetcdfError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST(NetcdfFile, TimestampIsUtcToTheSecond) {
  const std::string t = UtcTimestamp();
  ASSERT_EQ(t.size(), 20u) << t;
  EXPECT_EQ(t[4], '-');
  EXPECT_EQ(t[10], 'T');
  EXPECT_EQ(t[19], 'Z');
}

}  // namespace
}  // namespace orrimap
