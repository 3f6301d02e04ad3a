/*
 * Turns places in a section back into what a reader wants to know: CellReadout writes a cell's
 * file, time, record and value, and RowAtHeight finds the row under a height. Both take rows from
 * 0, while the text counts records from 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/campaign_readout.h"

namespace orrimap {
namespace {

TEST(CellReadout, NamesTheFileItsTimeTheRecordAndTheValue) {
  // The values run through the rows of the first quantity, then of the second; the last list marks
  // the rows without signal.
  CampaignColumn a{"/d/k_a.tl", 1705314600, 2, {12.5f, std::nanf(""), 3.25f, std::nanf("")}, {0, 1}};
  CampaignColumn b{"/d/k_b.tl", 1705314900, 2, {std::nanf(""), 7, 1, 2}, {0, 0}};
  // The columns are sorted by time, so a becomes column 0. With three heights a set, row 0 of set
  // 2 is record 3 + 1 = 4.
  const CampaignSection s = MakeSection({b, a}, {{9, 10}, ParseRows("height:2"), {}});
  struct Case {
    const char* name;
    int column, row;
    std::size_t quantity;
    TimeSource source;
    const char* text;
  };
  const Case cases[] = {
      {"a value", 0, 0, 0, TimeSource::kModified,
       "k_a.tl  2024-01-15 10:30:00 UTC  record 4 (set 2, height 1)  snr 12.5"},
      {"no signal", 0, 1, 1, TimeSource::kName,
       "k_a.tl  2024-01-15 10:30:00 UTC  record 5 (set 2, height 2)  doppler_shift no signal"},
      {"not defined", 1, 0, 0, TimeSource::kModified,
       "k_b.tl  2024-01-15 10:35:00 UTC  record 4 (set 2, height 1)  snr -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellReadout(s, c.column, c.row, c.quantity, c.source, 3), c.text);
  }
  EXPECT_EQ(CellReadout(MakeSection({CampaignColumn{"x.tl", 7, 1, {1, 1}, {0}}}, {{9, 10}, {}, {}}), 0, 0, 1,
                        TimeSource::kOrder, 3),
            "x.tl  file 7  record 1 (set 1, height 1)  doppler_shift 1");
}

TEST(RowAtHeight, TheNearestRowWithinTheRows) {
  const HeightAxis km{0.5, 0.1, "km"};
  struct Case {
    double y;
    int row;
  };
  // Rows lie at 0.5, 0.6, 0.7 and 0.8 and reach half a step to either side, so heights outside
  // 0.45 to 0.85 give -1.
  for (const Case c :
       {Case{0.5, 0}, Case{0.549, 0}, Case{0.551, 1}, Case{0.44, -1}, Case{0.8, 3}, Case{0.86, -1}}) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(RowAtHeight(km, 4, c.y), c.row);
  }
  EXPECT_EQ(RowAtHeight(HeightAxis{10, -1, "km"}, 4, 8), 2);  // heights counted downwards
}

}  // namespace
}  // namespace orrimap
