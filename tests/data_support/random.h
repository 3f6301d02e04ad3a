#pragma once
// The random numbers of tests and benchmarks: seeded, so that a failing case comes back on
// every run, and drawn by our own generator, so that they are the same on every platform (the
// standard library's distributions are not).
#include <cstddef>
#include <cstdint>

#include "data/split_mix64.h"

namespace orrimap::test_support {

class Random {
 public:
  explicit Random(std::uint64_t seed) : generator_(seed) {}

  std::uint64_t Bits64() { return generator_.Next(); }
  std::uint32_t Bits32() { return static_cast<std::uint32_t>(generator_.Next() >> 32); }
  // Uniform in [0, 1).
  double Unit() { return generator_.Uniform(); }
  // Uniform between lo and hi.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * generator_.Uniform(); }
  // An integer in lo..hi, both included (lo <= hi).
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0) return static_cast<std::int64_t>(Bits64());  // the whole range of 64 bits
    // The remainder favours the low values by at most span / 2^64: nothing a test could see.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + Bits64() % span);
  }
  // An index in 0..n-1 (n > 0).
  std::size_t Below(std::size_t n) {
    return static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(n) - 1));
  }

 private:
  SplitMix64 generator_;
};

}  // namespace orrimap::test_support
