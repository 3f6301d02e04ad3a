/*
 * Checks the palette index of single cells against hand-worked numbers, where the randomised tests
 * only compare two implementations with each other. Most tests load a few values with chosen
 * statistics, run the pass over the data set, and compare the result both with the reference steps
 * and with literal indices, so an error shared by both still shows. The statistics are given by
 * hand and need not describe the values, which is how the out-of-domain cases are reached. The
 * last tests cover data sets that were not loaded, the step from index to colour, and repeated
 * passes over one data set.
 */
#include "map/intensity_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "map/palette.h"
#include "scaling_fixture.h"

namespace orrimap {
namespace {

using testing::FillDataSet;
using testing::ModeName;
using testing::Stats;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Indices of `values` by the pass over a loaded data set with the given statistics; each is
// also checked against the reference steps.
std::vector<int> IndicesOf(const std::vector<float>& values, Stats stats, bool logScale, bool forceMinTo0) {
  // The statistics are set along with the values, not derived from them, so a case can pair a
  // single value with a minimum and maximum it does not contain.
  SpectrumDataSet ds;
  FillDataSet(ds, values, stats);
  const std::vector<std::uint8_t> all = ComputePaletteIndices(ds, DisplayOptions{8, logScale, forceMinTo0});
  // MakeScalingParams takes the maximum before the second-lowest value, while Stats lists the
  // second-lowest before the maximum; swapping them would compile without complaint.
  const ScalingParams p = MakeScalingParams(stats.min, stats.max, stats.second, logScale, forceMinTo0);
  std::vector<int> out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The result may hold more cells than the values given, so only the leading ones are read;
    // at() throws if it holds fewer, rather than reading past the end.
    out.push_back(all.at(i));
    EXPECT_EQ(all.at(i), PaletteIndexReference(values[i], p)) << "value " << values[i];
  }
  return out;
}

// "Checked" in the constants below means forceMinTo0 is set. In Linear, checked gives (v - min) /
// (max - min) and unchecked gives v / max, so the minimum reaches index 0 for certain only when
// checked.
struct Mode {
  bool logScale;
  bool forceMinTo0;
};
constexpr Mode kLinearChecked{false, true};
constexpr Mode kLinearUnchecked{false, false};
constexpr Mode kLogChecked{true, true};
constexpr Mode kLogUnchecked{true, false};

TEST(IntensityScalingTest, QuantitiesOfAPass) {
  // Operands the compiler cannot fold, so the expected logarithms come from the same library
  // function the pass calls at run time.
  volatile long double ten = 10.0L, r990 = 990.0L, r1000 = 1000.0L;
  const ScalingParams checked = MakeScalingParams(10, 1000, 20, true, true);
  // With the box checked everything is measured from the minimum: the range is 1000 - 10 = 990 and
  // the floor is 20 - 10 = 10. The comparisons are exact, so a change of precision or of the order
  // of operations shows here.
  EXPECT_EQ(checked.range, 990.0L);
  EXPECT_EQ(checked.floor, 10.0L);
  EXPECT_EQ(checked.logBase, std::log10(ten / r990));
  // Unchecked, the base comes from the minimum; the floor only marks the cells set to 0.
  const ScalingParams unchecked = MakeScalingParams(10, 1000, 20, true, false);
  // Unchecked, nothing is subtracted: the range is the maximum itself and the floor the
  // second-lowest value itself.
  EXPECT_EQ(unchecked.range, 1000.0L);
  EXPECT_EQ(unchecked.floor, 20.0L);
  EXPECT_EQ(unchecked.logBase, std::log10(ten / r1000));
  EXPECT_FALSE(MakeScalingParams(10, 1000, 20, false, true).logScale);
  EXPECT_TRUE(MakeScalingParams(10, 1000, 20, true, true).logScale);
}

TEST(IntensityScalingTest, IndicesForMinimum10SecondLowest20Maximum1000) {
  const std::vector<float> values = {10, 20, 100, 505, 1000};
  const Stats stats{10, 20, 1000};
  struct Case {
    const char* name;
    Mode mode;
    std::vector<int> want;
  };
  // The product s x 255 is truncated, not rounded. For 505, Linear checked gives 495 / 990 x 255 =
  // 127.5, so 127, and unchecked gives 0.505 x 255 = 128.8, so 128. In Log10, s is 1 - log10(v /
  // range) / logBase: for 20 unchecked that is 1 - (-1.699 / -2) = 0.1505, times 255 is 38.4, so
  // 38. Checked, 20 lies on the floor and s is 0.
  const Case cases[] = {
      {"Linear, checked", kLinearChecked, {0, 2, 23, 127, 255}},
      {"Linear, unchecked", kLinearUnchecked, {2, 5, 25, 128, 255}},
      {"Log10, checked", kLogChecked, {0, 0, 121, 216, 255}},
      {"Log10, unchecked", kLogUnchecked, {0, 38, 127, 217, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndicesOf(values, stats, c.mode.logScale, c.mode.forceMinTo0), c.want);
  }
}

TEST(IntensityScalingTest, EdgeCasesInsideTheDomain) {
  struct Case {
    const char* name;
    Mode mode;
    Stats stats;
    std::vector<float> values;
    std::vector<int> want;
  };
  // Truncation goes toward zero: -3 / 1000 x 255 = -0.765 becomes 0 without any clamping. It also
  // keeps 255 for the maximum, since the float just below 1000 gives slightly less than 255 and
  // must end at 254; rounding that product up to 255 in a narrower type would break this case.
  const Case cases[] = {
      {"minimum 0, Log10 checked", kLogChecked, {0, 1, 1000}, {0, 1, 50, 500, 1000}, {0, 0, 144, 229, 255}},
      {"minimum 0, Linear checked", kLinearChecked, {0, 1, 1000}, {500}, {127}},
      {"minimum 0, Linear unchecked", kLinearUnchecked, {0, 1, 1000}, {500}, {127}},
      {"all values 5, Linear unchecked", kLinearUnchecked, {5, kNoSecondMin, 5}, {5, 5}, {255, 255}},
      {"all values 5, Log10 unchecked", kLogUnchecked, {5, kNoSecondMin, 5}, {5, 5}, {0, 0}},
      {"-3 truncates to 0, Linear unchecked", kLinearUnchecked, {-3, 10, 1000}, {-3, 10}, {0, 2}},
      {"only the maximum reaches 255",
       kLinearChecked,
       {0, 1, 1000},
       {std::nextafter(1000.0f, 0.0f), 1000},
       {254, 255}},
      {"the floor itself gets 0",
       kLogChecked,
       {1, 3, 7},
       {1, 3, std::nextafter(3.0f, 7.0f), 7},
       {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndicesOf(c.values, c.stats, c.mode.logScale, c.mode.forceMinTo0), c.want);
  }
}

// Outside the domain of the formulas every cell still gets an index within the palette:
// s x 255 is clamped into 0..255 and a quotient that is not a number gives 0.
TEST(IntensityScalingTest, OutOfDomainDataStaysWithinThePalette) {
  struct Case {
    const char* name;
    Mode mode;
    Stats stats;
    std::vector<float> values;
    std::vector<int> want;
  };
  // Clamping works at both ends. With maximum -2, the value -10 gives -10 / -2 x 255 = 1275, cut
  // to 255. With maximum 1000, -3.93 gives about -1.002, which needs the clamp, while -3.92 gives
  // about -0.9996, which truncation alone turns into 0.
  const Case cases[] = {
      // R = 0: 0 / 0 for every cell.
      {"all values equal, Linear checked", kLinearChecked, {5, kNoSecondMin, 5}, {5}, {0}},
      {"all values equal, Log10 checked", kLogChecked, {5, kNoSecondMin, 5}, {5}, {0}},
      // A = 0: the maximum's cell would divide 0 by 0.
      {"two values, Log10 checked", kLogChecked, {10, 1000, 1000}, {10, 1000}, {0, 0}},
      // A is the logarithm of 0 or of a negative number.
      {"minimum 0, Log10 unchecked", kLogUnchecked, {0, 1, 1000}, {0, 1, 500, 1000}, {0, 0, 0, 0}},
      {"negative minimum, Log10 unchecked", kLogUnchecked, {-5, 1, 1000}, {-5, 1, 500, 1000}, {0, 0, 0, 0}},
      // R = 0 or negative.
      {"maximum 0, Linear unchecked", kLinearUnchecked, {-10, -2, 0}, {-10, -2, 0}, {0, 0, 0}},
      {"negative maximum, Linear unchecked", kLinearUnchecked, {-10, -3, -2}, {-10, -3, -2}, {255, 255, 255}},
      // s x 255 below -1.
      {"values below -MaxVal/255, Linear unchecked",
       kLinearUnchecked,
       {-1000, -10, 1000},
       {-1000, -10, -3.93f, -3.92f, 1000},
       {0, 0, 0, 0, 255}},
      // Infinities that the loader lets through.
      {"+inf maximum, Linear checked", kLinearChecked, {0, 1, kInf}, {0, 1, 1.0e30f, kInf}, {0, 0, 0, 0}},
      {"+inf maximum, Linear unchecked", kLinearUnchecked, {0, 1, kInf}, {0, 1, 1.0e30f, kInf}, {0, 0, 0, 0}},
      {"+inf maximum, Log10 checked", kLogChecked, {0, 1, kInf}, {0, 1, 1.0e30f, kInf}, {0, 0, 0, 0}},
      {"+inf maximum, Log10 unchecked", kLogUnchecked, {1, 2, kInf}, {1, 2, 1.0e30f, kInf}, {0, 0, 0, 0}},
      {"-inf minimum, Linear checked", kLinearChecked, {-kInf, 1, 1000}, {-kInf, 1, 1000}, {0, 0, 0}},
      {"-inf minimum, Linear unchecked",
       kLinearUnchecked,
       {-kInf, 1, 1000},
       {-kInf, 1, 500, 1000},
       {0, 0, 127, 255}},
      {"-inf minimum, Log10 checked", kLogChecked, {-kInf, 1, 1000}, {-kInf, 1, 500, 1000}, {0, 0, 0, 0}},
      {"-inf minimum, Log10 unchecked", kLogUnchecked, {-kInf, 1, 1000}, {-kInf, 1, 500, 1000}, {0, 0, 0, 0}},
      // Cells beyond statistics that do not describe them.
      {"values above the maximum, Linear checked", kLinearChecked, {0, 1, 1000}, {2000, 3.0e38f}, {255, 255}},
      {"values above the maximum, Log10 checked", kLogChecked, {1, 2, 1000}, {2000, 3.0e38f}, {255, 255}},
      {"not a number", kLogUnchecked, {1, 2, 1000}, {std::nanf("")}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference is held to the literal indices on its own first, so a failure tells whether
    // the reference or only the pass has moved away from them.
    for (const bool viaReference : {false, true}) {
      std::vector<int> got;
      if (viaReference) {
        const ScalingParams p =
            MakeScalingParams(c.stats.min, c.stats.max, c.stats.second, c.mode.logScale, c.mode.forceMinTo0);
        for (float v : c.values) got.push_back(PaletteIndexReference(v, p));
      } else {
        got = IndicesOf(c.values, c.stats, c.mode.logScale, c.mode.forceMinTo0);
      }
      EXPECT_EQ(got, c.want) << (viaReference ? "reference" : "pass");
    }
  }
}

// An empty result is how both functions report that there is nothing to draw, so callers must
// check the size before indexing.
TEST(IntensityScalingTest, NothingIsComputedWhenNothingIsLoaded) {
  Palette palette{};
  BuildPalette(palette, 8);
  SpectrumDataSet never;
  EXPECT_TRUE(ComputePaletteIndices(never, DisplayOptions{}).empty());
  EXPECT_TRUE(ComputeCellColors(never, palette, DisplayOptions{}).empty());

  SpectrumDataSet failed;  // records allocated, but the read did not succeed
  RecordedMessages messages;
  // Fatal on failure, because the empty results below should come from the unfinished load and not
  // from a failed allocation.
  ASSERT_TRUE(failed.AllocateRecords(2, 3, messages));
  EXPECT_TRUE(ComputePaletteIndices(failed, DisplayOptions{8, false, false}).empty());
  EXPECT_TRUE(ComputeCellColors(failed, palette, DisplayOptions{8, false, false}).empty());
}

TEST(IntensityScalingTest, CellColoursAreThePaletteEntriesOfTheIndices) {
  Palette palette{};
  BuildPalette(palette, 7);
  SpectrumDataSet ds;
  std::vector<float> values;
  // The values repeat from 0.5 to 976.5 every 977 cells, which puts the lowest in cell 0 and the
  // highest in cell 976.
  for (int i = 0; i < 2 * 15 * kPointsPerRecord; ++i) values.push_back(static_cast<float>(i % 977) + 0.5f);
  FillDataSet(ds, values, testing::StatsOf(values));
  for (const bool box : {true, false}) {
    SCOPED_TRACE(ModeName(false, box));
    const DisplayOptions options{7, false, box};
    // Both calls get the same options, and the palette was built for the same set number, so the
    // colours can differ from the looked-up entries only through the indices or the lookup.
    const std::vector<std::uint8_t> indices = ComputePaletteIndices(ds, options);
    const std::vector<ColorValue> colors = ComputeCellColors(ds, palette, options);
    // Must hold before the loop, which indexes by the size of the colours, and before cell 976 is
    // read below.
    ASSERT_EQ(colors.size(), 30u * kPointsPerRecord);
    for (std::size_t i = 0; i < colors.size(); ++i) ASSERT_EQ(colors[i], palette[indices[i]]) << "cell " << i;
  }
  // The lowest cell is white and the highest red in set 7.
  const std::vector<ColorValue> colors = ComputeCellColors(ds, palette, DisplayOptions{7, false, true});
  // Cell 0 has s = 0 and so takes palette entry 0; cell 976 has s = 976 / 976 = 1 and takes entry
  // 255.
  EXPECT_EQ(colors[0], MakeColor(255, 255, 255));
  EXPECT_EQ(colors[976], MakeColor(255, 3, 0));
}

// Switching only "force min. to 0" changes the colours through the next pass alone.
TEST(IntensityScalingTest, BoxTakesEffectOnlyThroughThePass) {
  SpectrumDataSet ds;
  FillDataSet(ds, {10, 20, 100, 505, 1000}, {10, 20, 1000});
  const DisplayOptions box{8, false, true};
  const DisplayOptions noBox{8, false, false};
  const std::vector<std::uint8_t> checked = ComputePaletteIndices(ds, box);
  const std::vector<std::uint8_t> unchecked = ComputePaletteIndices(ds, noBox);
  // The minimum 10 shows the difference: (10 - 10) / 990 gives 0, while 10 / 1000 x 255 = 2.55
  // gives 2.
  EXPECT_EQ(checked[0], 0);
  EXPECT_EQ(unchecked[0], 2);
  // Going back to the first options must give the first result again, so a pass may not leave
  // changed values or statistics behind in the data set.
  EXPECT_EQ(ComputePaletteIndices(ds, box), checked);
}

}  // namespace
}  // namespace orrimap
