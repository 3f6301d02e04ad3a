#include "moments/sorted_values.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace orrimap {
namespace {

constexpr std::uint32_t kSign = 0x80000000u;

// A key that orders as the value does: a positive value's bits with the sign bit set, a
// negative value's bits all flipped (its magnitude then counts down).
std::uint32_t KeyOf(float v) {
  const std::uint32_t u = std::bit_cast<std::uint32_t>(v);
  return (u & kSign) ? ~u : (u | kSign);
}

float ValueOf(std::uint32_t key) { return std::bit_cast<float>((key & kSign) ? (key ^ kSign) : ~key); }

}  // namespace

void SortRecordValues(const SpectrumRecord& values, SpectrumRecord& sorted) {
  constexpr int kCount = kPointsPerRecord;
  std::array<std::uint32_t, kCount> a;
  std::array<std::uint32_t, kCount> b;
  // The four digits' counts, taken in one pass; 256 fits 16 bits.
  std::array<std::array<std::uint16_t, 256>, 4> counts{};
  for (int i = 0; i < kCount; ++i) {
    const std::uint32_t k = KeyOf(values[i]);
    a[i] = k;
    ++counts[0][k & 0xFF];
    ++counts[1][(k >> 8) & 0xFF];
    ++counts[2][(k >> 16) & 0xFF];
    ++counts[3][k >> 24];
  }
  std::uint32_t* from = a.data();
  std::uint32_t* to = b.data();
  for (int digit = 0; digit < 4; ++digit) {
    const int shift = 8 * digit;
    std::array<std::uint16_t, 256>& next = counts[digit];
    if (next[(from[0] >> shift) & 0xFF] == kCount) continue;  // every key holds this digit
    int start = 0;  // the counts become where each digit's keys start
    for (std::uint16_t& c : next) {
      const int here = c;
      c = static_cast<std::uint16_t>(start);
      start += here;
    }
    for (int i = 0; i < kCount; ++i) {
      const std::uint32_t k = from[i];
      to[next[(k >> shift) & 0xFF]++] = k;
    }
    std::swap(from, to);
  }
  for (int i = 0; i < kCount; ++i) sorted[i] = ValueOf(from[i]);
}

}  // namespace orrimap
