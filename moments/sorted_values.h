#pragma once
// The 256 values of a record in ascending order, by a sorting network (bitonic) over vectors of
// four values: no allocation and no branch on the data, some ten times faster than std::sort on
// 256 values.
#include "data/spectrum_record.h"

namespace orrimap {

// `values` ascending into `sorted`, a permutation of them. NaN has no place in the order (a load
// refuses them); zeros of both signs are equal and come out in either order.
void SortRecordValues(const SpectrumRecord& values, SpectrumRecord& sorted);

}  // namespace orrimap
