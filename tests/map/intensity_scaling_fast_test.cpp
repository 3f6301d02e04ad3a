// The fast pass must give every cell exactly the index of the reference steps: on random data
// over many decades, on the values where the reference index changes and their neighbours, and
// on ranges so narrow that the log base is tiny.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "map/intensity_scaling.h"
#include "scaling_fixture.h"
#include "tests/data_support/random.h"

namespace orrimap {
namespace {

using testing::ExpectSameAsReference;
using testing::FillDataSet;
using testing::ModeName;
using testing::Stats;
using testing::StatsOf;

constexpr std::size_t kMaxCells = 900 * kPointsPerRecord;

// Compares the pass with the reference in all four modes, in data sets of at most 900 records.
void ExpectSameInAllModes(const std::vector<float>& values, Stats stats) {
  for (std::size_t start = 0; start < values.size(); start += kMaxCells) {
    const std::size_t end = std::min(values.size(), start + kMaxCells);
    const std::vector<float> part(values.begin() + static_cast<std::ptrdiff_t>(start),
                                  values.begin() + static_cast<std::ptrdiff_t>(end));
    SpectrumDataSet ds;
    FillDataSet(ds, part, stats);
    for (const bool logScale : {false, true}) {
      for (const bool box : {true, false}) {
        SCOPED_TRACE(ModeName(logScale, box));
        ExpectSameAsReference(ds, DisplayOptions{8, logScale, box});
      }
    }
  }
}

// Floats in their numeric order as integers (both zeros at 0).
std::int64_t KeyOf(float f) {
  const std::int32_t i = std::bit_cast<std::int32_t>(f);
  return i >= 0 ? i : -static_cast<std::int64_t>(i & 0x7FFFFFFF);
}
float FloatOf(std::int64_t key) {
  return key >= 0 ? std::bit_cast<float>(static_cast<std::uint32_t>(key))
                  : std::bit_cast<float>(static_cast<std::uint32_t>(-key) | 0x80000000u);
}

// Values where the reference index reaches each k from 1 to 255 between lo and hi, found by
// bisection over the floats, each with its two neighbours on either side.
std::vector<float> ValuesAtIndexChanges(const ScalingParams& p, float lo, float hi) {
  std::vector<float> out;
  for (int k = 1; k <= 255; ++k) {
    std::int64_t below = KeyOf(lo);
    std::int64_t above = KeyOf(hi);
    if (PaletteIndexReference(lo, p) >= k || PaletteIndexReference(hi, p) < k) continue;
    while (above - below > 1) {
      const std::int64_t mid = below + (above - below) / 2;
      (PaletteIndexReference(FloatOf(mid), p) >= k ? above : below) = mid;
    }
    for (std::int64_t d = -2; d <= 2; ++d) out.push_back(FloatOf(above + d));
  }
  return out;
}

TEST(IntensityScalingFastTest, ValuesAtEveryIndexChangeAndTheirNeighbours) {
  struct Case {
    const char* name;
    Stats stats;
  };
  const Case cases[] = {
      {"10, 20, 1000", {10, 20, 1000}},
      {"0, 1, 1000", {0, 1, 1000}},
      {"five decades", {1.0e-3f, 2.0e-3f, 5.0e4f}},
      {"twelve decades", {1.0e-6f, 1.5e-6f, 1.0e6f}},
      {"subnormal values", {1.0e-44f, 1.0e-43f, 1.0e-40f}},
      {"near the float limit", {1.0e30f, 2.0e30f, 3.0e38f}},
      {"negative minimum", {-5, -4, 3}},
      {"narrow range: tiny log base", {1000, std::nextafter(1000.0f, 2000.0f), 1001}},
      {"floor rounded away by a huge negative minimum", {-1.0e20f, 1, 1.0e25f}},
      {"integer counts", {0, 1, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> values = {c.stats.min, c.stats.second, c.stats.max,
                                 std::nextafter(c.stats.second, -INFINITY),
                                 std::nextafter(c.stats.second, INFINITY)};
    for (const bool logScale : {false, true}) {
      for (const bool box : {true, false}) {
        const ScalingParams p = MakeScalingParams(c.stats.min, c.stats.max, c.stats.second, logScale, box);
        const std::vector<float> edges =
            ValuesAtIndexChanges(p, logScale ? c.stats.second : c.stats.min, c.stats.max);
        values.insert(values.end(), edges.begin(), edges.end());
      }
    }
    ExpectSameInAllModes(values, c.stats);
  }
}

// Every float of a narrow range: the log base is tiny, so the double steps are least sure.
TEST(IntensityScalingFastTest, EveryFloatOfNarrowRanges) {
  struct Case {
    const char* name;
    float lo, hi;
  };
  const Case cases[] = {
      {"1000 to 1001", 1000.0f, 1001.0f},
      {"1 to 1.01", 1.0f, 1.01f},
      {"0.5 to 0.5002", 0.5f, 0.5002f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> values;
    for (float v = c.lo; v <= c.hi; v = std::nextafter(v, INFINITY)) values.push_back(v);
    ExpectSameInAllModes(values, StatsOf(values));
  }
}

// Random data sets with fixed seeds, one of them as large as the viewer holds.
TEST(IntensityScalingFastTest, RandomDataSetsOverManyDecades) {
  struct Case {
    const char* name;
    unsigned seed;
    int records;
    double lowDecade, highDecade;  // values 10^U(low, high)
    double zeroShare, negativeShare;
    bool statsFromData;  // otherwise statistics narrower than the data
  };
  const Case cases[] = {
      {"three decades", 1, 300, 0.0, 3.0, 0.0, 0.0, true},
      {"eight decades, 900 records", 2, 900, -3.0, 5.0, 0.0, 0.0, true},
      {"sixty decades", 3, 300, -30.0, 30.0, 0.0, 0.0, true},
      {"with zeros", 4, 300, -2.0, 4.0, 0.05, 0.0, true},
      {"with zeros and negatives", 5, 300, -2.0, 4.0, 0.05, 0.01, true},
      {"narrow: one part in ten thousand", 6, 300, 3.0, 3.00004, 0.0, 0.0, true},
      {"statistics narrower than the data", 7, 300, -1.0, 4.0, 0.02, 0.01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Random rng(c.seed);
    std::vector<float> values(static_cast<std::size_t>(c.records) * kPointsPerRecord);
    for (float& v : values) {
      const double u = rng.Unit();
      v = static_cast<float>(std::pow(10.0, rng.Uniform(c.lowDecade, c.highDecade)));
      if (u < c.zeroShare)
        v = 0.0f;
      else if (u < c.zeroShare + c.negativeShare)
        v = -v * 1.0e-3f;
    }
    Stats stats = StatsOf(values);
    if (!c.statsFromData) stats = {stats.second, stats.second * 2.0f, stats.max * 0.5f};
    ExpectSameInAllModes(values, stats);
  }
}

// Integer counts give exact integer s x 255 in Linear: every such cell is a boundary case.
TEST(IntensityScalingFastTest, IntegerCounts) {
  std::vector<float> values;
  for (int i = 0; i < 30 * kPointsPerRecord; ++i) values.push_back(static_cast<float>((i * 7919) % 511));
  ExpectSameInAllModes(values, StatsOf(values));
  ExpectSameInAllModes(values, {0, 1, 255});
}

TEST(IntensityScalingFastTest, InfinitiesAndNotANumberAmongFiniteData) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> values = {kInf,   -kInf,   std::nanf(""), 0.0f,     -0.0f,    1.0f,     10.0f,
                                     999.0f, 1000.0f, 3.4e38f,       -3.4e38f, 1.0e-45f, -1.0e-45f};
  const Stats statsCases[] = {
      {1, 10, 1000},
      {0, 1, 1000},
      {-kInf, 1, kInf},
      {1, 2, kInf},
      {-kInf, 0, 1000},
      {-3.4e38f, 0, 3.4e38f},
      {std::nanf(""), 1, 1000},
      {1, std::nanf(""), 1000},
      {1, 10, std::nanf("")},
      {0, 0, 0},
      {5, kNoSecondMin, 5},
  };
  for (const Stats& s : statsCases) {
    SCOPED_TRACE("MinVal " + std::to_string(s.min) + " SecondMinVal " + std::to_string(s.second) +
                 " MaxVal " + std::to_string(s.max));
    ExpectSameInAllModes(values, s);
  }
}

}  // namespace
}  // namespace orrimap
