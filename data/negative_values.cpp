/*
 * Scans the held records once; a NaN compares false and is not counted.
 */
#include "data/negative_values.h"

#include <algorithm>

namespace orrimap {

int CountNegativeValues(const SpectrumDataSet& ds) {
  const SpectrumRecord* records = ds.Records();
  // ReleaseRecords leaves NRec standing, so the pointer decides.
  if (!records) return 0;
  int count = 0;
  for (int r = 0; r < ds.NRec; ++r)
    count += static_cast<int>(std::count_if(records[r].begin(), records[r].end(), [](float v) { return v < 0.0f; }));
  return count;
}

}  // namespace orrimap
