// Negative values: the warnings a user may cut short, and the count shown after the load.
#include <gtest/gtest.h>

#include <vector>

#include "base/user_messages.h"
#include "data/load_messages.h"
#include "data/negative_values.h"
#include "data/spectrum_statistics.h"
#include "spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::Allocate;

// Two records of 1.0 with negative values at (record, point) 1,3  1,200  2,1  2,256, and a -0.0.
std::vector<float> TwoRecordsWithFourNegatives() {
  std::vector<float> v(2 * kPointsPerRecord, 1.0f);
  v[2] = -1.0f;
  v[199] = -2.0f;
  v[256] = -3.0f;
  v[511] = -4.0f;
  v[10] = -0.0f;
  return v;
}

TEST(NegativeValueWarnings, SkippingTheRestShowsNoFurtherWarningOfTheRun) {
  struct Case {
    const char* name;
    int skipRestAt;
    std::vector<std::string> shown;
  };
  const std::string w1 = load_messages::NegativeValue(1, 3, -1.0f);
  const std::string w2 = load_messages::NegativeValue(1, 200, -2.0f);
  const std::string w3 = load_messages::NegativeValue(2, 1, -3.0f);
  const std::string w4 = load_messages::NegativeValue(2, 256, -4.0f);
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
    ShowNegativeValues(values.data(), values.size(), '.', messages);
    EXPECT_EQ(messages.messages, c.shown);
  }
}

TEST(NegativeValueWarnings, WhereNoOneAnswersEveryWarningIsShown) {
  struct PlainMessages : UserMessages {
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string&) override { return true; }
    std::vector<std::string> shown;
  } messages;
  const std::vector<float> values = TwoRecordsWithFourNegatives();
  ShowNegativeValues(values.data(), values.size(), '.', messages);
  EXPECT_EQ(messages.shown.size(), 4u);
}

TEST(CountNegativeValues, CountsBelowZeroInEveryHeldRecord) {
  SpectrumDataSet ds;
  EXPECT_EQ(CountNegativeValues(ds), 0);  // nothing held
  Allocate(ds, 1, 2);
  const std::vector<float> values = TwoRecordsWithFourNegatives();
  std::copy(values.begin(), values.begin() + kPointsPerRecord, ds.Record(1).begin());
  std::copy(values.begin() + kPointsPerRecord, values.end(), ds.Record(2).begin());
  EXPECT_EQ(CountNegativeValues(ds), 4);  // -0.0 not among them
  ds.Record(2).fill(-1.0f);
  EXPECT_EQ(CountNegativeValues(ds), 2 + kPointsPerRecord);
}

}  // namespace
}  // namespace orrimap
