#pragma once
// The 256 values of a record in ascending order, by a radix sort of their bit patterns: four
// passes of eight bits over keys that order as the values do, each pass skipped where every
// key holds the same digit. No allocation, and no comparison to mispredict: several times
// faster than std::sort on 256 values.
#include <array>

#include "data/spectrum_record.h"

namespace orrimap {

// `values` (no NaN: a load refuses them) ascending into `sorted`; -0.0 comes before +0.0.
void SortRecordValues(const SpectrumRecord& values, SpectrumRecord& sorted);

}  // namespace orrimap
