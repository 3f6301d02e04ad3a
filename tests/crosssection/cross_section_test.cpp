/*
 * Checks the arithmetic behind the plot of one record: where a step leads, which set and height a
 * record belongs to, how values are normalised, what a region covers on the frequency axis, where
 * a value is drawn and when there is no plot at all. Most tests are tables of inputs and exact
 * results for free functions. The tests of values share a fixture with a data set of a single
 * record. Records, sets, heights and points count from 1, while the array of a record counts from
 * 0.
 */
#include "crosssection/cross_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"

namespace orrimap {
namespace {

using S = CrossSectionStep;
// An empty optional stands for a step that is refused, so no record number has to serve as an
// error value.
constexpr auto kRefused = std::nullopt;

TEST(StepTarget, RecordAndSetSteps) {
  struct Case {
    const char* name;
    S step;
    int curRec, nrec, nhts;
    std::optional<std::uint16_t> target;
  };
  // A record step moves by 1 and a set step by NHts, which keeps the height: 17 + 15 = 32. The
  // target must stay within 1 to NRec, so 210 + 15 = 225 is just allowed, while 211 + 15 = 226 and
  // 15 - 15 = 0 are refused. With NHts 1 both kinds of step come to the same.
  const Case cases[] = {
      {"prev record at 1", S::PrevRecord, 1, 225, 15, kRefused},
      {"prev set at 1", S::PrevSet, 1, 225, 15, kRefused},
      {"prev record at 2", S::PrevRecord, 2, 225, 15, 1},
      {"next record at NRec", S::NextRecord, 225, 225, 15, kRefused},
      {"next set at NRec", S::NextSet, 225, 225, 15, kRefused},
      {"next record below NRec", S::NextRecord, 224, 225, 15, 225},
      {"prev set at NHts", S::PrevSet, 15, 225, 15, kRefused},
      {"prev set at NHts + 1", S::PrevSet, 16, 225, 15, 1},
      {"next set at NRec - NHts", S::NextSet, 210, 225, 15, 225},
      {"next set at NRec - NHts + 1", S::NextSet, 211, 225, 15, kRefused},
      {"next set in the middle keeps the height", S::NextSet, 17, 225, 15, 32},
      {"one data set: prev set", S::PrevSet, 7, 15, 15, kRefused},
      {"one data set: next set", S::NextSet, 7, 15, 15, kRefused},
      {"NHts 1: next set steps one record", S::NextSet, 3, 5, 1, 4},
      {"NHts 1: prev set steps one record", S::PrevSet, 3, 5, 1, 2},
      {"one record: next record", S::NextRecord, 1, 1, 1, kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StepTarget(c.step, c.curRec, c.nrec, c.nhts), c.target);
  }
}

// After a failed load with fewer records, CurRec may still name a record of the earlier
// load. No step may lead from there, not even one that would land inside 1..NRec.
TEST(StepTarget, CurRecBeyondNRecRefusesEveryStepRegression) {
  for (S step : {S::PrevRecord, S::NextRecord, S::PrevSet, S::NextSet}) {
    EXPECT_EQ(StepTarget(step, 30, 15, 15), kRefused);  // PrevSet would give 15
    EXPECT_EQ(StepTarget(step, 16, 15, 15), kRefused);  // PrevRecord would give 15
    EXPECT_EQ(StepTarget(step, 0, 15, 15), kRefused);
    // With NHts 0 a set step would stay on record 1, so the refusal has to come from NRec being 0.
    EXPECT_EQ(StepTarget(step, 1, 0, 0), kRefused);  // nothing allocated
  }
}

TEST(FieldsOfRecord, SetHeightAndRecord) {
  struct Case {
    const char* name;
    int record, nhts;
    CrossSectionFields fields;
  };
  // The expected fields are set, height and record. Record 17 is 16 records past the first, and 16
  // / 15 is 1 with remainder 1, so it is set 2, height 2. Record 15 is still set 1, at its last
  // height. NHts 0 must not be divided by: set and height are then 0 and the record number stays.
  const Case cases[] = {
      {"record 17 of NHts 15", 17, 15, {2, 2, 17}},
      {"record 15 of NHts 15", 15, 15, {1, 15, 15}},
      {"record 16 of NHts 15", 16, 15, {2, 1, 16}},
      {"NHts 1", 4, 1, {4, 1, 4}},
      {"nothing allocated divides by nothing", 1, 0, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldsOfRecord(c.record, c.nhts), c.fields);
  }
}

class CrossSectionValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test touches a record that
    // was not allocated.
    ASSERT_TRUE(ds.AllocateRecords(1, 1, messages));
    ds.FileName = "/data/run1.tl";
  }
  RecordedMessages messages;
  SpectrumDataSet ds;
};

TEST_F(CrossSectionValueTest, NormalisedToMaxValWithAndWithoutForceMin) {
  ds.MinVal = 2.0f;
  ds.MaxVal = 10.0f;
  ds.Record(1)[0] = 2.0f;   // the minimum
  ds.Record(1)[1] = 10.0f;  // the maximum
  ds.Record(1)[2] = 5.0f;
  // The last argument says whether the minimum is subtracted. Point 1 holds the minimum and gives
  // (2 - 2) / 10 = 0.
  EXPECT_EQ(CrossSectionValue(ds, 1, 1, true), 0.0L);
  // The divisor stays MaxVal when the minimum is subtracted.
  EXPECT_EQ(CrossSectionValue(ds, 1, 2, true), 8.0L / 10.0L);
  // Without the subtraction the maximum gives exactly 1. With it, the same point reaches only 0.8.
  EXPECT_EQ(CrossSectionValue(ds, 1, 2, false), 1.0L);
  EXPECT_EQ(CrossSectionValue(ds, 1, 3, false), 5.0L / 10.0L);
}

TEST_F(CrossSectionValueTest, ALevelIsPlacedAsTheValuesAre) {
  // 0.5, 1.5 and 2.5 are exact in binary, so the results can be compared for equality: 0.6 without
  // the minimum subtracted and 0.4 with it.
  ds.MinVal = 0.5f;
  ds.MaxVal = 2.5f;
  EXPECT_EQ(CrossSectionLevel(ds, 1.5, false), 1.5L / 2.5L);
  EXPECT_EQ(CrossSectionLevel(ds, 1.5, true), (1.5L - 0.5L) / 2.5L);
}

TEST_F(CrossSectionValueTest, DifferenceRoundedToSinglePrecisionBeforeDividing) {
  // Just below 1 the floats lie about 6e-8 apart, so a difference of 1e-8 is lost in rounding. A
  // difference kept in long double would give 0.99999999 and fail the test.
  ds.MinVal = 1.0e-8f;
  ds.MaxVal = 1.0f;
  ds.Record(1)[0] = 1.0f;
  // 1 - 1e-8 is not a float; it rounds back to 1.
  EXPECT_EQ(CrossSectionValue(ds, 1, 1, true), 1.0L);
}

TEST_F(CrossSectionValueTest, DifferenceBeyondSinglePrecisionIsInfiniteNotUndefined) {
  const float big = std::numeric_limits<float>::max();
  ds.MinVal = -big;
  ds.MaxVal = big;
  ds.Record(1)[0] = big;
  ds.Record(1)[1] = -big;
  // The difference is twice the largest float, which becomes infinity, and dividing by MaxVal
  // leaves it infinite.
  const long double y = CrossSectionValue(ds, 1, 1, true);
  EXPECT_TRUE(std::isinf(y) && y > 0);
  // Here the value equals the minimum, so the difference is 0 and nothing overflows.
  EXPECT_EQ(CrossSectionValue(ds, 1, 2, true), 0.0L);
}

TEST(RegionSpans, HalfAPointBeyondTheOuterPointsInTwoPiecesAcrossTheEnds) {
  struct Case {
    const char* name;
    int left, right;
    std::vector<FrequencySpan> spans;
  };
  // Point p lies at frequency p - 128, and a span reaches half a point further on both sides: 18
  // to 22 becomes -110 - 0.5 to -106 + 0.5. When left is greater than right, the region runs past
  // point 256 and goes on at point 1, so 255 to 3 gives one piece up to 128.5 and a second one
  // from -127.5.
  const Case cases[] = {
      {"inside", 18, 22, {{-110.5, -105.5}}},
      {"one point", 128, 128, {{-0.5, 0.5}}},
      {"the whole record", 1, 256, {{-127.5, 128.5}}},
      {"across the ends", 255, 3, {{126.5, 128.5}, {-127.5, -124.5}}},
      {"from the last point on", 256, 1, {{127.5, 128.5}, {-127.5, -126.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegionSpans(c.left, c.right), c.spans);
  }
}

TEST(PlottedY, LogAxisPutsZeroAndBelowAtTheBottomEdge) {
  struct Case {
    const char* name;
    long double y;
    bool logAxis;
    double plotted;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A log axis has no place for 0 or less, so those values go to its lower edge, as do positive
  // ones below it. Infinities become finite numbers far outside the plot, 1e200 on the log axis
  // and 100 or -100 on the linear one. Finite linear values pass unchanged, even above 1.
  const Case cases[] = {
      {"log: zero", 0.0L, true, kLogAxisMinimum},
      {"log: negative", -0.5L, true, kLogAxisMinimum},
      {"log: minus infinity", -inf, true, kLogAxisMinimum},
      {"log: below the axis but positive", 0.001L, true, kLogAxisMinimum},
      {"log: inside", 0.5L, true, 0.5},
      {"log: plus infinity", inf, true, 1.0e200},
      {"linear: zero", 0.0L, false, 0.0},
      {"linear: negative", -0.5L, false, -0.5},
      {"linear: above 1 runs off the plot", 3.0L, false, 3.0},
      {"linear: plus infinity", inf, false, 100.0},
      {"linear: minus infinity", -inf, false, -100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlottedY(c.y, c.logAxis), c.plotted);
  }
  // NaN is equal to nothing, itself included, so these cases cannot stand in the table. It must
  // come through on both axes and not be moved to an edge.
  EXPECT_TRUE(std::isnan(PlottedY(std::numeric_limits<long double>::quiet_NaN(), false)));
  EXPECT_TRUE(std::isnan(PlottedY(std::numeric_limits<long double>::quiet_NaN(), true)));
}

TEST(CheckPlottable, RefusesWhatCannotBePlotted) {
  RecordedMessages messages;
  SpectrumDataSet ds;
  EXPECT_EQ(CheckPlottable(ds, 1), PlotCheck::NothingLoaded);
  ASSERT_TRUE(ds.AllocateRecords(2, 3, messages));
  EXPECT_EQ(CheckPlottable(ds, 1), PlotCheck::NothingLoaded);  // allocated, not loaded
  ds.FileName = "/data/run1.tl";
  ds.MaxVal = 4.0f;
  EXPECT_EQ(CheckPlottable(ds, 1), PlotCheck::Ok);
  // 2 sets of 3 heights make 6 records, so 6 is the last one accepted and 7 the first refused.
  EXPECT_EQ(CheckPlottable(ds, 6), PlotCheck::Ok);
  EXPECT_EQ(CheckPlottable(ds, 7), PlotCheck::NoSuchRecord);
  EXPECT_EQ(CheckPlottable(ds, 0), PlotCheck::NoSuchRecord);
  // MaxVal is the divisor of the normalised values, so a maximum of 0 is refused even for a record
  // that exists.
  ds.MaxVal = 0.0f;
  EXPECT_EQ(CheckPlottable(ds, 1), PlotCheck::ZeroMaximum);
  EXPECT_EQ(PlotCheckMessage(PlotCheck::ZeroMaximum, 1, 6), "No normalised plot: the maximum is 0.");
  EXPECT_EQ(PlotCheckMessage(PlotCheck::Ok, 1, 6), "");
}

}  // namespace
}  // namespace orrimap
