// The two passes work on four values at a time with the compiler's vector types (lowered to
// whatever the target offers): the compiler keeps __builtin_bswap32 scalar where the base
// x86-64 set has no byte shuffle, and a single running minimum would make every step wait for
// the one before, so each pass keeps four. The vector minimum and maximum treat -0.0 and +0.0
// alike, like the comparisons they stand for; which of the two a zero result is gets settled
// afterwards.
#include "data/spectrum_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/user_messages.h"
#include "data/load_messages.h"

namespace orrimap {

namespace {

// Start values of the first pass: 1.0e38 and -1.0e38 in single precision.
static_assert(std::bit_cast<std::uint32_t>(kMinStart) == 0x7E967699u);
static_assert(std::bit_cast<std::uint32_t>(kMaxStart) == 0xFE967699u);

inline std::uint32_t LoadBits(const float* v) {
  std::uint32_t u;
  std::memcpy(&u, v, sizeof u);
  return u;
}
inline void StoreBits(float* v, std::uint32_t u) { std::memcpy(v, &u, sizeof u); }

using Bits4 = std::uint32_t __attribute__((vector_size(16)));
using Floats4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));
constexpr int kLanes = sizeof(Floats4) / sizeof(float);
constexpr int kChains = 4;                 // independent running results per pass
constexpr int kStride = kChains * kLanes;  // values per step
static_assert(kPointsPerRecord % kStride == 0);

inline Floats4 Load4(const float* v) {
  Floats4 x;
  std::memcpy(&x, v, sizeof x);
  return x;
}
inline Floats4 ByteSwapped(Floats4 x) {
  Bits4 u;
  std::memcpy(&u, &x, sizeof u);
  u = (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) | (u << 24);
  std::memcpy(&x, &u, sizeof x);
  return x;
}
// Strict comparisons, as in the value-by-value algorithm (the values hold no NaN).
inline Floats4 Min(Floats4 a, Floats4 b) { return a < b ? a : b; }
inline Floats4 Max(Floats4 a, Floats4 b) { return a > b ? a : b; }
inline Floats4 Broadcast(float v) { return Floats4{v, v, v, v}; }
inline float Smallest(const Floats4 (&chains)[kChains]) {
  Floats4 m = Min(Min(chains[0], chains[1]), Min(chains[2], chains[3]));
  return std::min({m[0], m[1], m[2], m[3]});
}
inline float Largest(const Floats4 (&chains)[kChains]) {
  Floats4 m = Max(Max(chains[0], chains[1]), Max(chains[2], chains[3]));
  return std::max({m[0], m[1], m[2], m[3]});
}

// Converts one record to host order in place and adds it to `ext`. Returns false, leaving `ext`
// as it was, when the record holds a NaN; the caller then redoes that record value by value.
bool SwapAndScanRecord(float* v, Extremes& ext) {
  Floats4 mn[kChains], mx[kChains];
  Mask4 nan{};
  for (int c = 0; c < kChains; ++c) {
    mn[c] = Broadcast(ext.minVal);
    mx[c] = Broadcast(ext.maxVal);
  }
  for (int i = 0; i < kPointsPerRecord; i += kStride) {
    for (int c = 0; c < kChains; ++c) {
      float* at = v + i + c * kLanes;
      Floats4 x = ByteSwapped(Load4(at));
      std::memcpy(at, &x, sizeof x);
      nan |= x != x;
      mn[c] = Min(mn[c], x);
      mx[c] = Max(mx[c], x);
    }
  }
  if (nan[0] | nan[1] | nan[2] | nan[3]) return false;
  ext.minVal = Smallest(mn);
  ext.maxVal = Largest(mx);
  return true;
}

// The record holding a NaN, already swapped as a whole: its values after the NaN go back to file
// order, those before it join `ext`. Returns the point index (0-based) of the NaN.
int SettleRecordWithNaN(float* v, Extremes& ext) {
  int nanAt = 0;
  while (!std::isnan(v[nanAt])) ext.Add(v[nanAt++]);
  for (int i = nanAt + 1; i < kPointsPerRecord; ++i) SwapBytes(v[i]);
  return nanAt;
}

}  // namespace

void SwapBytes(std::uint32_t& value) { value = __builtin_bswap32(value); }

void SwapBytes(float& value) { StoreBits(&value, __builtin_bswap32(LoadBits(&value))); }

std::size_t SwapAndScanRecords(float* values, std::size_t nrec, Extremes& ext) {
  for (std::size_t r = 0; r < nrec; ++r) {
    float* record = values + r * kPointsPerRecord;
    if (!SwapAndScanRecord(record, ext))
      return r * kPointsPerRecord + static_cast<std::size_t>(SettleRecordWithNaN(record, ext));
  }
  return nrec * kPointsPerRecord;
}

float ResolveZero(float result, const float* v, std::size_t count) {
  if (result != 0.0f) return result;
  for (std::size_t i = 0; i < count; ++i)
    if (v[i] == 0.0f) return v[i];
  return result;
}

int ShowNegativeValues(const float* v, std::size_t count, char separator, UserMessages& messages) {
  int negatives = 0;
  bool skipped = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(v[i] < 0.0f)) continue;
    ++negatives;
    if (!skipped)
      skipped = messages.ShowMessageOrSkipRest(
          load_messages::NegativeValue(static_cast<int>(i / kPointsPerRecord) + 1,
                                       static_cast<int>(i % kPointsPerRecord) + 1, v[i], separator));
  }
  return negatives;
}

float SecondMinimum(const float* v, std::size_t count, float minVal) {
  const Floats4 above = Broadcast(minVal);
  const Floats4 start = Broadcast(kMinStart);
  Floats4 best[kChains] = {start, start, start, start};
  for (std::size_t i = 0; i < count; i += kStride) {
    for (int c = 0; c < kChains; ++c) {
      Floats4 x = Load4(v + i + c * kLanes);
      best[c] = Min(best[c], x > above ? x : start);
    }
  }
  return ResolveZero(Smallest(best), v, count);
}

}  // namespace orrimap
