// Negative values: the warnings a user may cut short, and the count the load keeps for "Ready.".
#include <gtest/gtest.h>

#include <vector>

#include "base/user_messages.h"
#include "data/load_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_statistics.h"
#include "spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::Allocate;

// Two records of 1.0 with negative values at (record, point) 1,3  1,200  2,1  2,256, and a -0.0.
std::vector<float> TwoRecordsWithFourNegatives() {
  // A value's index is (record - 1) * 256 + (point - 1), so index 199 is record 1, point 200, and
  // index 256 is record 2, point 1. The last two negatives take the first and the last point of
  // record 2, where a slip in turning the index back into record and point would show.
  std::vector<float> v(2 * kPointsPerRecord, 1.0f);
  v[2] = -1.0f;
  v[199] = -2.0f;
  v[256] = -3.0f;
  v[511] = -4.0f;
  // -0.0f has its sign bit set but is not less than zero. Counting by sign bit would give 5
  // instead of 4.
  v[10] = -0.0f;
  return v;
}

TEST(NegativeValueWarnings, SkippingTheRestShowsNoFurtherWarningOfTheRun) {
  struct Case {
    const char* name;
    // Number of the warning, from 1, at which the rest are skipped; 0 stands for never.
    int skipRestAt;
    std::vector<std::string> shown;
  };
  const std::string w1 = load_messages::NegativeValue(1, 3, -1.0f);
  const std::string w2 = load_messages::NegativeValue(1, 200, -2.0f);
  const std::string w3 = load_messages::NegativeValue(2, 1, -3.0f);
  const std::string w4 = load_messages::NegativeValue(2, 256, -4.0f);
  // The warning at which the user skips has already been shown, so skipping at 3 leaves three
  // texts. Skipping at 4 leaves the same list as never skipping, because nothing remains to hold
  // back.
  const Case cases[] = {
      {"never skipped: every warning", 0, {w1, w2, w3, w4}},
      {"skipped at the first", 1, {w1}},
      {"skipped at the third", 3, {w1, w2, w3}},
      {"skipped at the last", 4, {w1, w2, w3, w4}},
  };
  const std::vector<float> values = TwoRecordsWithFourNegatives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedMessages messages;
    messages.skipRestAt = c.skipRestAt;
    // Counted whole, however many were shown; -0.0 is not among them.
    EXPECT_EQ(ShowNegativeValues(values.data(), values.size(), '.', messages), 4);
    EXPECT_EQ(messages.messages, c.shown);
  }
}

TEST(NegativeValueWarnings, WhereNoOneAnswersEveryWarningIsShown) {
  // Only the two plain calls are overridden, so whatever UserMessages does by default about
  // skipping applies here.
  struct PlainMessages : UserMessages {
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string&) override { return true; }
    std::vector<std::string> shown;
  } messages;
  const std::vector<float> values = TwoRecordsWithFourNegatives();
  ShowNegativeValues(values.data(), values.size(), '.', messages);
  EXPECT_EQ(messages.shown.size(), 4u);
}

TEST(NegativeValueWarnings, TheLoadKeepsTheCountOfItsOwnFileOnly) {
  testing::TempDir dir;
  const std::vector<float> values = TwoRecordsWithFourNegatives();
  testing::SpectrumFileContent negatives = testing::SpectrumFileContent::Filled(2, testing::kOneBits);
  // Values go in as bit patterns, so -0.0 reaches the file with its sign. Index 256 becomes record
  // 2, point 1.
  for (int i = 0; i < 2 * kPointsPerRecord; ++i)
    negatives.At(i / kPointsPerRecord + 1, i % kPointsPerRecord + 1) =
        testing::Bits(values[static_cast<std::size_t>(i)]);
  const std::string withNegatives = testing::WriteSpectrum(dir, "neg.dat", negatives);
  const std::string without =
      testing::WriteSpectrum(dir, "pos.dat", testing::SpectrumFileContent::Filled(2, testing::kOneBits));

  SpectrumDataSet ds;
  testing::Allocate(ds, 1, 2);
  testing::LoadEvents events;
  ASSERT_TRUE(testing::Load(ds, withNegatives, events));
  EXPECT_EQ(ds.NegativeCount, 4);
  // The same data set is used again on purpose: its count of 4 has to be replaced by the second
  // load, not added to.
  testing::Allocate(ds, 1, 2);
  ASSERT_TRUE(testing::Load(ds, without, events));
  EXPECT_EQ(ds.NegativeCount, 0);
}

}  // namespace
}  // namespace orrimap
