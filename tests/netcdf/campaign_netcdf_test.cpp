// A campaign's file written step by step, its chunks compressed apart from the library: every
// bit pattern of the values reads back as it was, the per-file values, and the title's span.
#include "netcdf/campaign_netcdf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "schema/campaign_schema.h"
#include "tests/netcdf_support/netcdf_reader.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

using test_support::TempDir;
using Reader = test_support::NetcdfReader;

// 2 data sets x 3 heights; step `k`'s values differ from every other step's, and some are
// patterns that a conversion or a fill value would lose.
SpectrumDataSet Step(int k) {
  // The reader's checks below depend on this shape: 2 x 3 gives 6 records of 256 points, so 1536
  // values a step.
  SpectrumDataSet ds;
  RecordedMessages messages;
  EXPECT_TRUE(ds.AllocateRecords(2, 3, messages));
  float* values = ds.Records()->data();
  // The ramp repeats after 97 values and is raised by the step, so value 98 is 0.5 in step 0 and
  // 2.5 in step 2. A step stored in another's place would show.
  for (std::size_t i = 0; i < 6 * 256; ++i) values[i] = static_cast<float>(i % 97) * 0.5f + float(k);
  const std::uint32_t special[] = {0x80000000u, 0x7fc00001u, 0xffc12345u, 0x7f800000u,
                                   0xff800000u, 0x00000001u, 0x7f7fffffu, 0x7149f2cau};
  // The patterns sit 131 values apart and move on by one value per step. The last is at 7 * 131 +
  // 2 = 919 in step 2, well within the 1536 values.
  for (std::size_t i = 0; i < std::size(special); ++i)
    values[i * 131 + std::size_t(k)] = std::bit_cast<float>(special[i]);
  ds.FileName = "/data/day/run" + std::to_string(k) + ".tl";
  ds.RecInFile = 6;
  // The extremes are set by hand and do not follow from the values above, so the per-file
  // variables can only match if these members themselves are written.
  ds.MinVal = -1.0f - float(k);
  ds.MaxVal = 300.0f + float(k);
  // Step 1 alone has no second-lowest value, so a defined value stands on either side of the
  // missing one.
  ds.SecondMinVal = k == 1 ? kNoSecondMin : 0.25f;
  return ds;
}

// Writes the same three steps with and without compression and expects the same contents from
// both; only the deflate setting at the end may differ.
TEST(CampaignNetcdf, EveryStepReadsBackBitForBit) {
  struct Case {
    const char* name;
    int level;
  };
  for (const Case& c : {Case{"compressed", kCampaignDeflateLevel}, Case{"not compressed", 0}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = (dir / "day.nc").string();
    schema::CampaignDescription campaign;
    // Sizes and file count must agree with what is appended below: Step gives 2 x 3 records, and
    // three steps follow.
    campaign.nsets = 2;
    campaign.nhts = 3;
    campaign.files = 3;
    campaign.folder = "/data/day/";
    campaign.firstTime = 1798761600;
    // Half a second before the next midnight: the title must end at 23:59:59 of the same day, so
    // the fraction is cut off and not rounded up.
    campaign.lastTime = 1798848000 - 0.5;
    // The data sets stay alive past the writing, since the values read back are compared with
    // them.
    std::vector<SpectrumDataSet> steps;
    for (int k = 0; k < 3; ++k) steps.push_back(Step(k));
    {
      // The inner scope ends the writer's life before the reader opens the same path.
      CampaignNetcdf nc(
          path, schema::DescribeCampaign(campaign, {"orrimap-cli 1.02", "2027-01-02T08:00:00Z"}), c.level);
      // Each step is prepared and then appended in order, with times 100 s apart, so position k on
      // the time dimension belongs to steps[k].
      for (int k = 0; k < 3; ++k)
        nc.Append(nc.Prepare(schema::DataSetContent(steps[std::size_t(k)], {}, 1798761600 + 100.0 * k)));
      nc.Close();
    }
    Reader nc(path);
    ASSERT_EQ(nc.Dim("time"), 3u);
    const std::vector<float> values = nc.Floats("spectrum", 3 * 6 * 256);
    // Step k starts at k * 1536 in the flat array. The comparison is of bits because a NaN never
    // equals itself and -0.0 equals 0.0 as floats.
    for (std::size_t k = 0; k < 3; ++k) {
      const float* loaded = steps[k].Records()->data();
      for (std::size_t i = 0; i < 6 * 256; ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(values[k * 6 * 256 + i]),
                  std::bit_cast<std::uint32_t>(loaded[i]))
            << "step " << k << ", value " << i;
    }
    EXPECT_EQ(nc.Values<double>("time", 3), (std::vector<double>{1798761600, 1798761700, 1798761800}));
    EXPECT_EQ(nc.Strings("file", 3),
              (std::vector<std::string>{"/data/day/run0.tl", "/data/day/run1.tl", "/data/day/run2.tl"}));
    EXPECT_EQ(nc.Floats("minimum", 3), (std::vector<float>{-1, -2, -3}));
    EXPECT_EQ(nc.Floats("maximum", 3), (std::vector<float>{300, 301, 302}));
    // No second-lowest value: the fill value, NaN.
    const std::vector<float> second = nc.Floats("second_lowest", 3);
    EXPECT_EQ(second[0], 0.25f);
    EXPECT_TRUE(std::isnan(second[1]));
    EXPECT_TRUE(std::isnan(nc.Attribute<float>("_FillValue", nc.Var("second_lowest")).at(0)));
    EXPECT_EQ(nc.Ints("height", 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nc.Text("title"), "Spectra of /data/day/, 2027-01-01T00:00:00Z to 2027-01-01T23:59:59Z");
    EXPECT_EQ(nc.Text("history"),
              "2027-01-02T08:00:00Z orrimap-cli 1.02 convert --combine of 3 files in /data/day/");
    EXPECT_EQ(nc.CompressionOf("spectrum").deflate, c.level > 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace orrimap
