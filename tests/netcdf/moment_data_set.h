#pragma once
// The four records of tests/data_support/moment_records.h as a loaded data set of 2 data sets x
// 2 heights, for the tests of the moments in the file.
#include <gtest/gtest.h>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "tests/data_support/moment_records.h"

namespace orrimap::test_support {

inline SpectrumDataSet MomentDataSet() {
  SpectrumDataSet ds;
  RecordedMessages messages;
  EXPECT_TRUE(ds.AllocateRecords(2, 2, messages));
  for (int r = 1; r <= ds.NRec; ++r)
    for (int p = 1; p <= kPointsPerRecord; ++p) ds.Record(r)[std::size_t(p - 1)] = MomentRecordValue(r, p);
  ds.FileName = "/data/campaign/run7.tl";
  ds.RecInFile = 4;
  ds.MinVal = -1.0f;
  ds.MaxVal = 1000.0f;
  ds.SecondMinVal = 1.0f;
  return ds;
}

}  // namespace orrimap::test_support
