#include "moments/sorted_values.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orrimap {
namespace {

// Four values in one register where the machine has them (GCC and Clang vector extensions).
typedef float V4 __attribute__((vector_size(16)));
static_assert(sizeof(V4) * 64 == sizeof(SpectrumRecord));

// The smaller and the larger of a and b, lane by lane; of two equal values, b and a, so that a
// compare-exchange always moves values and never copies one over the other.
inline V4 Lower(V4 a, V4 b) {
#if defined(__SSE2__)
  return V4(_mm_min_ps(__m128(a), __m128(b)));  // a < b ? a : b
#else
  return a < b ? a : b;
#endif
}
inline V4 Upper(V4 a, V4 b) {
#if defined(__SSE2__)
  return V4(_mm_max_ps(__m128(b), __m128(a)));  // b > a ? b : a
#else
  return a < b ? b : a;
#endif
}

inline void Exchange(V4& a, V4& b) {
  const V4 lo = Lower(a, b);
  const V4 hi = Upper(a, b);
  a = lo;
  b = hi;
}

// The network sorts positions i = 0..255 in its all-ascending form: for each block size
// k = 2, 4, ... 256, first position i against its mirror i ^ (k - 1) in the block, then against
// i ^ j for j = k/4 ... 1; the smaller value always goes to the lower position. Position i is
// lane i / 64 of vector i % 64, so that every step but those of j = 64 and 128 exchanges whole
// vectors, and those few work across the lanes of a pair of vectors.

// Steps j = 4, 2, 1 on eight consecutive vectors, kept in registers.
inline void LastSteps(V4* p) {
  V4 r0 = p[0], r1 = p[1], r2 = p[2], r3 = p[3], r4 = p[4], r5 = p[5], r6 = p[6], r7 = p[7];
  Exchange(r0, r4), Exchange(r1, r5), Exchange(r2, r6), Exchange(r3, r7);
  Exchange(r0, r2), Exchange(r1, r3), Exchange(r4, r6), Exchange(r5, r7);
  Exchange(r0, r1), Exchange(r2, r3), Exchange(r4, r5), Exchange(r6, r7);
  p[0] = r0, p[1] = r1, p[2] = r2, p[3] = r3, p[4] = r4, p[5] = r5, p[6] = r6, p[7] = r7;
}

// Blocks of 2, 4 and 8 positions, eight consecutive vectors at a time.
inline void FirstBlocks(V4* p) {
  Exchange(p[0], p[1]), Exchange(p[2], p[3]), Exchange(p[4], p[5]), Exchange(p[6], p[7]);  // k = 2
  Exchange(p[0], p[3]), Exchange(p[1], p[2]), Exchange(p[4], p[7]), Exchange(p[5], p[6]);  // k = 4
  Exchange(p[0], p[1]), Exchange(p[2], p[3]), Exchange(p[4], p[5]), Exchange(p[6], p[7]);
  Exchange(p[0], p[7]), Exchange(p[1], p[6]), Exchange(p[2], p[5]), Exchange(p[3], p[4]);  // k = 8
  Exchange(p[0], p[2]), Exchange(p[1], p[3]), Exchange(p[4], p[6]), Exchange(p[5], p[7]);
  Exchange(p[0], p[1]), Exchange(p[2], p[3]), Exchange(p[4], p[5]), Exchange(p[6], p[7]);
}

void Sort(V4* v) {
  for (int g = 0; g < 64; g += 8) FirstBlocks(v + g);
  for (int k = 16; k <= 256; k *= 2) {
    if (k <= 64) {
      // Mirrors within a block of k vectors.
      for (int base = 0; base < 64; base += k)
        for (int r = base; r < base + k / 2; ++r) Exchange(v[r], v[r ^ (k - 1)]);
    } else if (k == 128) {
      // Position i = r + 64 l against r ^ 63 in lane l ^ 1: lanes 0 and 2 of vector r are the
      // lower positions, lanes 1 and 3 the upper.
      for (int r = 0; r < 32; ++r) {
        const V4 b = v[r ^ 63];
        const V4 swapped = __builtin_shufflevector(b, b, 1, 0, 3, 2);
        const V4 lo = Lower(v[r], swapped);
        const V4 hi = Upper(v[r], swapped);
        v[r] = __builtin_shufflevector(lo, hi, 0, 5, 2, 7);
        v[r ^ 63] = __builtin_shufflevector(lo, hi, 1, 4, 3, 6);
      }
    } else {
      // Against r ^ 63 in lane l ^ 3: lanes 0 and 1 of vector r are the lower positions.
      for (int r = 0; r < 32; ++r) {
        const V4 b = v[r ^ 63];
        const V4 reversed = __builtin_shufflevector(b, b, 3, 2, 1, 0);
        const V4 lo = Lower(v[r], reversed);
        const V4 hi = Upper(v[r], reversed);
        v[r] = __builtin_shufflevector(lo, hi, 0, 1, 6, 7);
        v[r ^ 63] = __builtin_shufflevector(lo, hi, 3, 2, 5, 4);
      }
      // j = 64: lane 0 against lane 1, lane 2 against lane 3.
      for (int r = 0; r < 64; ++r) {
        const V4 swapped = __builtin_shufflevector(v[r], v[r], 1, 0, 3, 2);
        const V4 lo = Lower(v[r], swapped);
        const V4 hi = Upper(v[r], swapped);
        v[r] = __builtin_shufflevector(lo, hi, 0, 5, 2, 7);
      }
    }
    for (int j = (k / 4 < 32 ? k / 4 : 32); j >= 8; j /= 2)
      for (int base = 0; base < 64; base += 2 * j)
        for (int r = base; r < base + j; ++r) Exchange(v[r], v[r + j]);
    for (int g = 0; g < 64; g += 8) LastSteps(v + g);
  }
}

}  // namespace

void SortRecordValues(const SpectrumRecord& values, SpectrumRecord& sorted) {
  alignas(16) V4 v[64];
  std::memcpy(v, values.data(), sizeof v);
  Sort(v);
  for (int i = 0; i < kPointsPerRecord; ++i) sorted[std::size_t(i)] = v[i % 64][i / 64];
}

}  // namespace orrimap
