/*
 * Follows a section from a file's records to the picture's axes: a column is loaded with the
 * quantities and rows selected, columns are sorted by time into a section, each gets a span on the
 * time axis, and the values get a colour range. The parsers of the selection and the labels of the
 * time axis are tried on their own. Mostly tables of cases are used; only the loading of a column
 * needs a real file, which is written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/user_messages.h"
#include "campaign/campaign_load.h"
#include "campaign/campaign_section.h"
#include "campaign/time_axis.h"
#include "tests/data_support/random.h"
#include "tests/data_support/spectrum_files.h"

namespace orrimap {
namespace {

using test_support::SpectrumFileContent;
using test_support::TempDir;

TEST(ColumnSpans, LeavesGapsLongerThanThreeMedianIntervalsBlank) {
  struct Case {
    const char* name;
    std::vector<double> times;
    std::vector<TimeSpan> spans;
  };
  // A column reaches to the next one's start, and the last is one median interval wide. With a
  // median of 10, a gap of 30 is still filled; one of 31 is not, and the column then ends after
  // 10. In the fourth case the mean interval would be 250 and make the last column that wide. The
  // first of two equal times gets an empty span, and a single file, having no interval, is 1 wide.
  const Case cases[] = {
      {"regular", {0, 10, 20}, {{0, 10}, {10, 20}, {20, 30}}},
      {"a gap of exactly three intervals is stretched over",
       {0, 10, 20, 50},
       {{0, 10}, {10, 20}, {20, 50}, {50, 60}}},
      {"a longer gap is blank", {0, 10, 20, 51}, {{0, 10}, {10, 20}, {20, 30}, {51, 61}}},
      {"the median, not the mean",
       {0, 10, 20, 30, 1000},
       {{0, 10}, {10, 20}, {20, 30}, {30, 40}, {1000, 1010}}},
      {"equal times: the last of them has the column",
       {0, 10, 10, 20},
       {{0, 10}, {10, 10}, {10, 20}, {20, 30}}},
      {"one file is one interval wide", {100}, {{100, 101}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TimeSpan> spans = ColumnSpans(c.times);
    // The loop indexes both lists, so a wrong count must end the test here.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].start, c.spans[i].start) << i;
      EXPECT_EQ(spans[i].end, c.spans[i].end) << i;
    }
  }
}

TEST(ColumnAtTime, NamesTheColumnUnderATimeAndNoneInAGap) {
  // The intervals are 10, 0, 10 and 80, with a median of 10, so the column at 20 ends at 30 and
  // the last at 110.
  const std::vector<TimeSpan> spans = ColumnSpans({0, 10, 10, 20, 100});  // blank from 30 to 100
  struct Case {
    double t;
    int column;
  };
  // A span holds its start but not its end: 10 belongs to column 2, and 30 and 110 to none. Column
  // 1 has an empty span and is not found at any time.
  for (const Case c : {Case{-0.1, -1}, Case{0, 0}, Case{9.99, 0}, Case{10, 2}, Case{25, 3}, Case{30, -1},
                       Case{99.9, -1}, Case{100, 4}, Case{109.9, 4}, Case{110, -1}}) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(ColumnAtTime(spans, c.t), c.column);
  }
  // Eleven bins of 10 s: the seven between 30 and 100 fall in the gap and are -1.
  EXPECT_EQ(ColumnsOfBins(spans, 0, 110, 11), (std::vector<int>{0, 2, 3, -1, -1, -1, -1, -1, -1, -1, 4}));
}

TEST(TimeTickLabel, RoundsToItsLastDigitAndCarriesIntoTheMinuteAndTheDay) {
  struct Case {
    const char* name;
    double time;
    TimeLabelStyle style;
    const char* label;
  };
  // 1.7e9 is 2023-11-14 22:13:20 UTC.
  for (const Case& c : {
           // The style switches on the date, the clock and the seconds, and gives the number of
           // decimals. 1.7e9 is 80000 s into its day, so 6400 s later is the next midnight, and
           // the date has to move with the clock.
           Case{"a tenth just below", 1.7e9 + 0.29999999, {false, true, true, 1}, "22:13:20.3"},
           Case{"into the next minute", 1.7e9 + 39.99999999, {false, true, true, 2}, "22:14:00.00"},
           Case{"into the next day", 1.7e9 + 6399.9999999, {true, true, true, 3}, "2023-11-15\n00:00:00.000"},
           Case{"leading zeros of the fraction", 1.7e9 + 0.004, {false, true, true, 3}, "22:13:20.004"},
           Case{"to the minute", 1.7e9 + 40, {false, true, false, 0}, "22:14"},
           Case{"the date alone", 1.7e9, {true, false, false, 0}, "2023-11-14"},
           Case{"before 1970", -0.5, {true, true, true, 1}, "1969-12-31\n23:59:59.5"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeTickLabel(c.time, c.style), c.label);
  }
}

TEST(TimeLabelStyleOf, ShowsWhatTheStepNeeds) {
  struct Case {
    const char* name;
    double span;
    double step;
    TimeLabelStyle style;
  };
  constexpr double kDay = 86400;
  // The decimals follow the step's first digit: 0.2 needs one, 0.05 two, 2e-6 six. A span of one
  // day needs no date; three days show date and clock, and a month in steps of days drops the
  // clock.
  for (const Case& c : {
           Case{"a day in hours", kDay, 6 * 3600, {false, true, false, 0}},
           Case{"an hour in minutes of two and a half", 3600, 150, {false, true, true, 0}},
           Case{"ten minutes in minutes", 600, 60, {false, true, true, 0}},
           Case{"a second in fifths", 1, 0.2, {false, true, true, 1}},
           Case{"a tenth in hundredths of a half", 0.1, 0.05, {false, true, true, 2}},
           Case{"microseconds", 1e-5, 2e-6, {false, true, true, 6}},
           Case{"three days in days", 3 * kDay, kDay, {true, true, false, 0}},
           Case{"a month in days", 30 * kDay, 5 * kDay, {true, false, false, 0}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeLabelStyleOf(c.span, c.step), c.style);
  }
}

TEST(TimeTickStep, RoundStepsAndNoneFinerThanTheTimesResolve) {
  // The first argument is the step wished for, the second the size of the times it is used on. A
  // step that is not round goes to a round one near it, 2.5 to 2, and 15 stays as it is.
  EXPECT_EQ(TimeTickStep(2.5, 1.7e9), 2.0);
  EXPECT_DOUBLE_EQ(TimeTickStep(0.025, 1.7e9), 0.02);
  EXPECT_EQ(TimeTickStep(15, 1.7e9), 15.0);
  EXPECT_EQ(TimeTickStep(5e-5, 1.7e9), 5e-5);
  // Near 2023 a double resolves 2.4e-7 s: eight of them, 1.9e-6, round up to 2e-6.
  EXPECT_DOUBLE_EQ(TimeTickStep(1e-8, 1.7e9), 2e-6);
  // At time 0 a double would resolve far finer steps, but the step does not go below 1e-9.
  EXPECT_DOUBLE_EQ(TimeTickStep(1e-12, 0), 1e-9);
}

TEST(RobustRange, TakesThe1stTo99thPercentile) {
  std::vector<double> ramp;  // 0..100 and one far outlier each way
  for (int i = 0; i <= 100; ++i) ramp.push_back(i);
  std::vector<double> withOutliers = ramp;
  withOutliers.push_back(-1e6);
  withOutliers.push_back(1e6);
  struct Case {
    const char* name;
    std::vector<double> values;
    ScaleKind kind;
    ValueRange range;
  };
  // The percentiles interpolate between sorted values. With the outliers there are 103 values, so
  // the 1st percentile lies at index 1.02, between 0 and 1, which gives 0.02. The diverging case
  // has its 99th at index 3.96, between 3 and 5, so 4.92; that is further from zero than the lower
  // end, -1.92, and sets both limits. Equal values are widened by 0.5 either way so that the range
  // is not empty, and no values give 0 to 1.
  const Case cases[] = {
      {"a ramp", ramp, ScaleKind::kSequential, {1, 99}},
      {"the outliers do not count", withOutliers, ScaleKind::kSequential, {0.02, 99.98}},
      {"diverging: symmetric about zero", {-2, 5, 1, 0, 3}, ScaleKind::kDiverging, {-4.92, 4.92}},
      {"NaN and infinities are left out", {NAN, 2, INFINITY, 4}, ScaleKind::kSequential, {2.02, 3.98}},
      {"one value", {7, 7, 7}, ScaleKind::kSequential, {6.5, 7.5}},
      {"only zeros, diverging", {0, 0}, ScaleKind::kDiverging, {-1, 1}},
      {"nothing", {}, ScaleKind::kSequential, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ValueRange r = RobustRange(c.values, c.kind);
    EXPECT_NEAR(r.lo, c.range.lo, 1e-9);
    EXPECT_NEAR(r.hi, c.range.hi, 1e-9);
    // The section's own floats (these values are exact in float) give the same range.
    EXPECT_EQ(RobustRange(std::vector<float>(c.values.begin(), c.values.end()), c.kind), r);
  }
}

// A section's ranges keep only the values at either end: the range is RobustRange's of them
// all, for any number of values and any order.
TEST(RobustRange, OfAStreamIsTheRangeOfAllTheValues) {
  // The fixed seed makes a failing case come back the same on the next run.
  test_support::Random random(7);
  const auto values = [&](std::size_t count, int order) {
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i)
      out.push_back(order == 3 ? static_cast<float>(random.Between(0, 4))
                               : static_cast<float>(random.Uniform(-50, 150)));
    if (order == 1) std::sort(out.begin(), out.end());
    // Sorting through the reverse iterators leaves the largest value first. In sorted input each
    // new value lies at one end of those before it, so that end keeps changing to the last value.
    if (order == 2) std::sort(out.rbegin(), out.rend());
    return out;
  };
  struct Case {
    const char* name;
    std::size_t count;
    int order;  // 0 any, 1 rising, 2 falling, 3 few values with many ties
  };
  // With 101 values the 1st percentile falls right on the second smallest, at index 1; with 100 it
  // falls between two values, at index 0.99. The smallest counts try the ends where they share
  // values.
  const Case cases[] = {{"none", 0, 0},
                        {"one", 1, 0},
                        {"two", 2, 0},
                        {"three", 3, 0},
                        {"a hundred", 100, 0},
                        {"a hundred and one", 101, 0},
                        {"many", 30011, 0},
                        {"many rising", 30011, 1},
                        {"many falling", 30011, 2},
                        {"many ties", 30011, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> all = values(c.count, c.order);
    for (const ScaleKind kind : {ScaleKind::kSequential, ScaleKind::kDiverging}) {
      // The stream is told the number of values before the first is added. The comparison is
      // exact, with no tolerance, since both ways must pick and interpolate the same values.
      RobustRangeOfStream stream(all.size());
      for (const float v : all) stream.Add(v);
      EXPECT_EQ(stream.Range(kind), RobustRange(all, kind));
    }
  }
}

TEST(QuantityRange, ReadsQLoHi) {
  const QuantityRange r = ParseQuantityRange("snr:-10:30.5");
  EXPECT_EQ(r.name, "snr");
  EXPECT_EQ(r.range, (ValueRange{-10, 30.5}));
  // Refused in turn: no upper limit, an unknown name, an empty range, a reversed one, a limit that
  // is not a number, an infinite one, and no text at all.
  for (const char* bad : {"snr:-10", "snr_dB:0:1", "snr:1:1", "snr:2:1", "snr:a:1", "snr:0:inf", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseQuantityRange(bad), std::invalid_argument);
  }
}

TEST(Selection, RowsAndQuantitiesByName) {
  EXPECT_EQ(ParseRows("records"), CampaignRows{});
  EXPECT_EQ(ParseRows("height:3"), CampaignRows{3});
  for (const char* bad : {"height:0", "height:", "height:x", "height:2x", "heights:2", "record"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseRows(bad), std::invalid_argument);
  }
  // Set 4 does not exist among 3. The check is apart from ParseRows, which knows only the text and
  // not the number of sets.
  EXPECT_THROW(CheckRows(CampaignRows{4}, 3), std::invalid_argument);
  EXPECT_EQ(RowCount(CampaignRows{}, 3, 5), 15);
  EXPECT_EQ(RowCount(CampaignRows{2}, 3, 5), 5);
  // The number after "height:" picks a data set: with 5 heights a set, row 0 of set 2 is record 5
  // + 0 + 1 = 6.
  EXPECT_EQ(RecordOfRow(CampaignRows{2}, 0, 5), 6);
  // The numbers are places in the table of the moments, and 9 and 10 stand for these same two
  // quantities in the sections made by hand below. A comma at the end leaves an empty name, which
  // is refused.
  EXPECT_EQ(ParseQuantities("snr,doppler_shift,moment_flags"), (std::vector<std::size_t>{9, 10, 14}));
  EXPECT_THROW(ParseQuantities("snr,"), std::invalid_argument);
  EXPECT_THROW(ParseQuantities("file"), std::invalid_argument);
}

TEST(ScaleKind, DivergingForSignedQuantities) {
  EXPECT_EQ(ScaleKindOf("snr"), ScaleKind::kSequential);
  EXPECT_EQ(ScaleKindOf("spectral_width"), ScaleKind::kSequential);
  EXPECT_EQ(ScaleKindOf("doppler_shift"), ScaleKind::kDiverging);
  // The no-signal grey is on neither scale.
  for (ScaleKind kind : {ScaleKind::kSequential, ScaleKind::kDiverging})
    for (const Rgb& stop : ScaleStops(kind)) EXPECT_NE(stop, kNoSignalColour);
  // A unit that says something is shown as given. For the unit "1" the caption names what is
  // counted instead, points for the width and dB for the SNR.
  EXPECT_EQ(QuantityCaption("doppler_shift", "m s-1"), "Doppler shift (m s-1)");
  EXPECT_EQ(QuantityCaption("spectral_width", "1"), "spectral width (points)");
  EXPECT_EQ(QuantityCaption("snr", "1"), "SNR (dB)");
}

// Keeps the messages in place of showing them, so that a test can count them, and answers no to
// every question.
class RecordingMessages : public UserMessages {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  bool AskYesNo(const std::string&) override { return false; }
  std::vector<std::string> shown;
};

// Two data sets of two heights: a line at point 150 (shift +22), a flat record (no signal), a
// lone spike (a region too narrow), a line at point 100 (shift -28).
std::string WriteFourRecords(const TempDir& dir, const std::string& name) {
  // The records count from 1 and the points from 0. A line is a bell curve 100 high on a floor of
  // 1, and the shifts count from point 128: 150 - 128 = 22 and 100 - 128 = -28.
  const auto value = [](int r, int p) -> float {
    const auto line = [p](double centre) {
      return 1.0 + 100.0 * std::exp(-(p - centre) * (p - centre) / 18.0);
    };
    switch (r) {
      case 1:
        return static_cast<float>(line(150));
      case 2:
        return 1.0f;
      case 3:
        return p == 60 ? 500.0f : 1.0f + 0.01f * static_cast<float>(p % 3);
      default:
        return static_cast<float>(line(100));
    }
  };
  return test_support::WriteSpectrum(dir, name, SpectrumFileContent::Of(4, value));
}

TEST(LoadCampaignColumn, KeepsTheQuantitiesAndMarksCellsWithoutSignal) {
  TempDir dir;
  const std::string file = WriteFourRecords(dir, "k_20240115_103000.tl");
  // Two sets of two heights take up the file's four records. The shift is asked for first, so it
  // is quantity 0 in the column and the SNR quantity 1, whatever their order in the table.
  CampaignLoad load{
      2, 2, ParseTimeRule("name:%Y%m%d_%H%M%S"), {ParseQuantities("doppler_shift,snr"), {}, {}}};
  RecordingMessages messages;
  std::optional<CampaignColumn> column = LoadCampaignColumn(file, 0, load, messages);
  ASSERT_TRUE(column);
  EXPECT_EQ(column->file, file);
  EXPECT_EQ(column->time, 1705314600);
  EXPECT_EQ(column->noSignal, (std::vector<std::uint8_t>{0, 1, 1, 0}));
  EXPECT_NEAR(column->Value(0, 0), 22, 1e-3);
  // A record without signal has NaN for its shift, so the mark in noSignal is what tells it from a
  // value that is merely not defined.
  EXPECT_TRUE(std::isnan(column->Value(0, 1)));
  EXPECT_NEAR(column->Value(0, 3), -28, 1e-3);
  EXPECT_GT(column->Value(1, 0), 0);

  load.selection.rows = ParseRows("height:2");
  column = LoadCampaignColumn(file, 0, load, messages);
  ASSERT_TRUE(column);
  EXPECT_EQ(column->noSignal, (std::vector<std::uint8_t>{1, 0}));
  // Set 2 is records 3 and 4, and the rows start again from 0: the line at -28 moves from row 3 to
  // row 1.
  EXPECT_NEAR(column->Value(0, 1), -28, 1e-3);
  EXPECT_TRUE(messages.shown.empty());

  // A file too short for the records asked for: the load's reason, no column.
  load.nsets = 3;
  EXPECT_FALSE(LoadCampaignColumn(file, 0, load, messages));
  // Three sets of two heights need six records and the file has four. The load is refused even
  // though set 2, the only one selected, is there. The two loads before it said nothing, so the
  // one message is this load's.
  EXPECT_EQ(messages.shown.size(), 1u);
  // A name without the time: refused before the file is read.
  EXPECT_THROW(LoadCampaignColumn(dir.File("k.tl"), 0, load, messages), std::runtime_error);
}

TEST(MakeSection, SortsTheColumnsAndTakesTheirFolder) {
  const auto column = [](const char* file, double time) {
    return CampaignColumn{file, time, 1, {1.0f}, {0}};
  };
  const CampaignSection section = MakeSection(
      {column("/d/a/3.tl", 30), column("/d/a/1.tl", 10), column("/d/ab/2.tl", 20)}, {{9}, {}, {}});
  ASSERT_EQ(section.columns.size(), 3u);
  EXPECT_EQ(section.columns[1]->file, "/d/ab/2.tl");
  EXPECT_EQ(section.Start(), 10);
  // The times 10, 20 and 30 have a median interval of 10, so the section ends at 30 + 10.
  EXPECT_EQ(section.End(), 40);
  // Folders are compared by whole names: /d/a and /d/ab begin with the same letters but share only
  // /d.
  EXPECT_EQ(CommonFolder({"/d/a/3.tl", "/d/a/1.tl", "/d/ab/2.tl"}), "/d");
  EXPECT_EQ(CommonFolder({"/d/a/1.tl", "/d/a/2.tl"}), "/d/a");
  EXPECT_EQ(CommonFolder({"1.tl"}), ".");
  EXPECT_EQ(CommonFolder({"/1.tl"}), "/");
  // The columns have one row and two; a section needs the same number of rows throughout.
  EXPECT_THROW(MakeSection({column("a", 0), CampaignColumn{"b", 1, 2, {1, 1}, {0, 0}}}, {{9}, {}, {}}),
               std::invalid_argument);
}

// The window's columns and every section made of them are one copy of each file's values: a
// section holds the very columns it was given, in time order.
TEST(MakeSection, SharesTheColumnsItIsGiven) {
  const auto column = [](const char* file, double time) {
    return std::make_shared<const CampaignColumn>(CampaignColumn{file, time, 1, {1.0f}, {0}});
  };
  const std::vector<SharedColumn> given{column("b.tl", 20), column("a.tl", 10), column("c.tl", 20)};
  const CampaignSection section = MakeSection(given, {{9}, {}, {}});
  ASSERT_EQ(section.columns.size(), 3u);
  // These compare pointers, so they hold only if the section took the given column itself and not
  // a copy with equal values.
  EXPECT_EQ(section.columns[0], given[1]);
  EXPECT_EQ(section.columns[1], given[0]);  // equal times in the order given
  EXPECT_EQ(section.columns[2], given[2]);
  EXPECT_THROW(MakeSection({given[0], nullptr}, {{9}, {}, {}}), std::invalid_argument);
}

}  // namespace
}  // namespace orrimap
