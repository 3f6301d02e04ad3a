// A section kept as its columns come: after every step, the section and the ranges that
// MakeSection and RangesOf make of all its columns at once; a rewritten file's column in place of
// its own; the ends of the values kept, and found again once the ranges need more than is kept.
#include "campaign/section_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "campaign/campaign_column.h"
#include "tests/data_support/random.h"

namespace orrimap {
namespace {

// Values of one quantity as batches come and go: after each step, RobustRange of all of them.
TEST(RangeTails, IsTheRobustRangeOfAllTheValuesAfterEveryBatch) {
  struct Case {
    const char* name;
    int batches;
    std::size_t batchSize;
    double drift;      // added to the values of each batch in turn: the set grows on one side
    int ties;          // > 0: values are whole numbers 0..ties (many equal values)
    int replaceEvery;  // > 0: every this many steps, an earlier batch is taken away
    int emptyAt;       // > 0: at this step, every batch is taken away
  };
  const Case cases[] = {
      {"one value at a time", 300, 1, 0, 0, 0, 0},
      {"batches of a column", 200, 900, 0, 0, 0, 0},
      {"a few large batches (a step of many columns)", 4, 60000, 0, 0, 0, 0},
      {"rising: the lower end kept runs out and is found again", 200, 900, 3, 0, 0, 0},
      {"falling: the upper end likewise", 200, 900, -3, 0, 0, 0},
      {"many equal values", 120, 900, 0, 4, 0, 0},
      {"batches taken away and added again (rewritten files)", 200, 900, 0, 0, 3, 0},
      {"rising, with batches taken away", 200, 900, 2, 0, 2, 0},
      {"equal values taken away", 120, 900, 0, 4, 2, 0},
      {"everything taken away, then more", 60, 500, 0, 0, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Random random(11);
    RangeTails tails;
    std::vector<std::vector<float>> batches;
    const auto all = [&](const std::function<void(float)>& use) {
      for (const std::vector<float>& b : batches)
        for (const float v : b) use(v);
    };
    bool foundAgain = false;
    for (int step = 0; step < c.batches; ++step) {
      SCOPED_TRACE(step);
      std::vector<float> batch;
      for (std::size_t i = 0; i < c.batchSize; ++i)
        batch.push_back(c.ties > 0 ? static_cast<float>(random.Between(0, c.ties))
                                   : static_cast<float>(random.Uniform(-50, 150) + c.drift * step));
      if (c.replaceEvery > 0 && step % c.replaceEvery == 0 && !batches.empty()) {
        const std::size_t gone = random.Below(batches.size());
        tails.Remove(batches[gone]);
        batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(gone));
      }
      if (step == c.emptyAt && c.emptyAt > 0) {
        for (const std::vector<float>& b : batches) tails.Remove(b);
        batches.clear();
        EXPECT_EQ(tails.Count(), 0u);
        EXPECT_EQ(tails.Range(ScaleKind::kSequential, all), (ValueRange{0, 1}));
      }
      tails.Add(batch);
      batches.push_back(batch);
      // Looked at after every early step, then now and then: what goes wrong stays wrong.
      if (step >= 30 && step % 5 != 0 && step + 1 != c.batches) continue;
      std::vector<float> every;
      all([&](float v) { every.push_back(v); });
      ASSERT_EQ(tails.Count(), every.size());
      const std::size_t keptBefore = tails.KeptSmallest() + tails.KeptLargest();
      for (const ScaleKind kind : {ScaleKind::kSequential, ScaleKind::kDiverging})
        ASSERT_EQ(tails.Range(kind, all), RobustRange(every, kind));
      foundAgain |= tails.KeptSmallest() + tails.KeptLargest() > keptBefore;
      // The ends keep a few per cent of many values, not all of them.
      if (every.size() > 100000) {
        EXPECT_LT(tails.KeptSmallest() + tails.KeptLargest(), every.size() / 10);
      }
    }
    if (c.drift != 0) {
      EXPECT_TRUE(foundAgain) << "the case never ran out of what it keeps";
    }
  }
}

CampaignSelection Selection() {
  CampaignSelection s;
  s.quantities = {MomentColumnIndex("snr"), MomentColumnIndex("doppler_shift")};
  return s;
}

// A column of `rows` rows at `time`: SNR and shift drawn at random, some cells without signal,
// some values not defined.
SharedColumn RandomColumn(test_support::Random& random, std::size_t position, double time, int rows) {
  CampaignColumn c;
  c.file = "/d/f" + std::to_string(position) + ".tl";
  c.time = time;
  c.rows = rows;
  for (int q = 0; q < 2; ++q)
    for (int r = 0; r < rows; ++r)
      c.values.push_back(random.Unit() < 0.05 ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(random.Uniform(-20, 40) + q * time / 100));
  for (int r = 0; r < rows; ++r) c.noSignal.push_back(random.Unit() < 0.1 ? 1 : 0);
  return std::make_shared<const CampaignColumn>(std::move(c));
}

// What the section is when made at once: its columns in the order of their files' positions.
void ExpectAsMadeAtOnce(SectionBuilder& builder, const std::map<std::size_t, SharedColumn>& byPosition,
                        const CampaignSelection& selection, const std::vector<QuantityRange>& given) {
  std::vector<SharedColumn> columns;
  for (const auto& [position, column] : byPosition) columns.push_back(column);
  const CampaignSection whole = MakeSection(columns, selection);
  const CampaignSection built = builder.Section();
  ASSERT_EQ(built.columns, whole.columns);
  ASSERT_EQ(built.spans.size(), whole.spans.size());
  for (std::size_t i = 0; i < whole.spans.size(); ++i) {
    EXPECT_EQ(built.spans[i].start, whole.spans[i].start) << i;
    EXPECT_EQ(built.spans[i].end, whole.spans[i].end) << i;
  }
  EXPECT_EQ(built.rows, whole.rows);
  EXPECT_EQ(built.selection.quantities, selection.quantities);
  EXPECT_EQ(builder.Ranges(), RangesOf(whole, given));
}

TEST(SectionBuilder, IsTheSectionMadeAtOnceAfterEveryColumn) {
  struct Case {
    const char* name;
    int steps;
    bool shuffled;     // the files come in any order (workers), else one after the other in time
    int rewriteEvery;  // > 0: every this many steps a file already there comes again
    bool equalTimes;   // files share times (the order of their files decides)
    std::vector<QuantityRange> given;
  };
  const Case cases[] = {
      {"files loading in any order", 120, true, 0, false, {}},
      {"followed files, one after the other", 120, false, 0, false, {}},
      {"rewritten files replacing their columns, now and then at a new time", 120, false, 3, false, {}},
      {"equal times", 60, true, 4, true, {}},
      {"a range given for one quantity", 40, true, 0, false, {{"doppler_shift", {-3, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Random random(5);
    const CampaignSelection selection = Selection();
    SectionBuilder builder(selection, c.given);
    std::map<std::size_t, SharedColumn> byPosition;
    EXPECT_EQ(builder.Section().columns.size(), 0u);
    for (int step = 0; step < c.steps; ++step) {
      SCOPED_TRACE(step);
      std::size_t position = c.shuffled ? random.Below(1000) : static_cast<std::size_t>(step);
      if (c.rewriteEvery > 0 && step % c.rewriteEvery == 0 && !byPosition.empty())
        position = std::next(byPosition.begin(), static_cast<std::ptrdiff_t>(random.Below(byPosition.size())))
                       ->first;
      const double time = c.equalTimes ? static_cast<double>(random.Between(0, 9)) * 60
                                       : static_cast<double>(position) * 60 + (random.Unit() < 0.2 ? 7 : 0);
      SharedColumn column = RandomColumn(random, position, time, 12);
      builder.Put(position, column);
      byPosition[position] = column;
      EXPECT_EQ(builder.ColumnCount(), byPosition.size());
      ExpectAsMadeAtOnce(builder, byPosition, selection, c.given);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SectionBuilder, RefusesAColumnOfOtherRowsAndChangesNothing) {
  test_support::Random random(3);
  SectionBuilder builder(Selection(), {});
  builder.Put(0, RandomColumn(random, 0, 0, 12));
  builder.Put(1, RandomColumn(random, 1, 60, 12));
  const CampaignSection before = builder.Section();
  const std::vector<ValueRange> ranges = builder.Ranges();
  EXPECT_THROW(builder.Put(2, RandomColumn(random, 2, 120, 6)), std::invalid_argument);
  EXPECT_THROW(builder.Put(1, RandomColumn(random, 1, 60, 6)), std::invalid_argument);
  EXPECT_THROW(builder.Put(3, nullptr), std::invalid_argument);
  EXPECT_EQ(builder.Section().columns, before.columns);
  EXPECT_EQ(builder.Ranges(), ranges);
  // A section of one file takes the rows of its file's new column.
  SectionBuilder one(Selection(), {});
  one.Put(4, RandomColumn(random, 4, 0, 12));
  one.Put(4, RandomColumn(random, 4, 0, 6));
  EXPECT_EQ(one.Section().rows, 6);
}

}  // namespace
}  // namespace orrimap
