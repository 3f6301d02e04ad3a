#pragma once
// The statistics of a load, taken from the records in place: big-endian to host order,
// minimum and maximum (first pass), the warning for every negative value, and the
// second-lowest value (second pass). The passes treat the records, laid out one after
// another, as one run of NRec x 256 values.
#include <cstddef>
#include <cstdint>

#include "data/spectrum_record.h"

namespace orrimap {

class UserMessages;

// Reverses the order of the four bytes of a 32-bit value in place.
void SwapBytes(std::uint32_t& value);
void SwapBytes(float& value);

// The running result of the first pass over the values examined so far.
struct Extremes {
  float minVal = kMinStart;
  float maxVal = kMaxStart;

  void Add(float v) {
    if (v > maxVal) maxVal = v;
    if (v < minVal) minVal = v;
  }
};

// First pass over `nrec` records still in file order: converts them to host order and adds
// them to `ext`. Returns how many values were examined: all NRec x 256, or those before the
// first NaN. After a NaN, `ext` holds the extremes of the values before it, and every value
// after it is left in file order.
std::size_t SwapAndScanRecords(float* values, std::size_t nrec, Extremes& ext);

// With strict comparisons the first zero met in file order is the one that stays, while the
// vector passes may have kept either: that one is looked up.
float ResolveZero(float result, const float* v, std::size_t count);

// One message per negative value, in record order, then point order, until the user skips the
// rest; returns how many of the values are negative (all of them, shown or skipped; -0.0 is not
// negative). Walked only when the minimum is negative: files that warn are rare, and each
// warning waits for the user anyway.
int ShowNegativeValues(const float* v, std::size_t count, char separator, UserMessages& messages);

// The smallest value greater than `minVal` and less than 1.0e38, or 1.0e38 (kNoSecondMin) when
// there is none. `count` is a whole number of records.
float SecondMinimum(const float* v, std::size_t count, float minVal);

}  // namespace orrimap
