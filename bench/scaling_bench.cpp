// Time of one colouring pass over a full map: 900 records (50 data sets of 18 heights, as NSET
// stops at 50) of 256 points, in each of the four scaling modes, beside the reference steps
// applied cell by cell in extended precision.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "map/intensity_scaling.h"
#include "map/palette.h"

namespace {

constexpr int kSets = 50;
constexpr int kHeights = 18;

// A small fixed generator, so the data are the same on every platform.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  double Unit() {  // [0, 1)
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  }

 private:
  std::uint64_t state_;
};

// Spectra as an instrument records them: a noise floor around 0.01 to 0.1 with a spread of a
// factor of three, and a line whose strength falls with height from about 10^4 to 10, drifting
// in frequency from one data set to the next: about six decades over the map.
orrimap::SpectrumDataSet& MapData() {
  static orrimap::SpectrumDataSet ds = [] {
    orrimap::SpectrumDataSet d;
    orrimap::RecordedMessages messages;
    d.AllocateRecords(kSets, kHeights, messages);
    SplitMix rng(20240611);
    for (int r = 1; r <= d.NRec; ++r) {
      const int set = orrimap::SetOfRecord(r, kHeights);
      const int height = orrimap::HeightOfRecord(r, kHeights);
      const double floor = std::pow(10.0, -2.0 + rng.Unit());
      const double strength = std::pow(10.0, 4.0 - 3.0 * (height - 1) / (kHeights - 1));
      const double centre = 128.0 + 40.0 * std::sin(set * 0.3);
      for (int p = 1; p <= orrimap::kPointsPerRecord; ++p) {
        const double noise = floor * std::pow(3.0, 2.0 * rng.Unit() - 1.0);
        const double x = (p - centre) / 6.0;
        d.Record(r)[static_cast<std::size_t>(p - 1)] =
            static_cast<float>(noise + strength * std::exp(-x * x));
      }
    }
    // The statistics a load works out.
    float minVal = 1.0e38f, maxVal = -1.0e38f, second = 1.0e38f;
    for (int r = 1; r <= d.NRec; ++r)
      for (float v : d.Record(r)) {
        minVal = std::min(minVal, v);
        maxVal = std::max(maxVal, v);
      }
    for (int r = 1; r <= d.NRec; ++r)
      for (float v : d.Record(r))
        if (v > minVal && v < second) second = v;
    d.MinVal = minVal;
    d.MaxVal = maxVal;
    d.SecondMinVal = second;
    d.FileName = "bench.dat";
    return d;
  }();
  return ds;
}

// Arguments: Log10 (0/1), "force min. to 0" (0/1).
void BM_ComputePaletteIndices(benchmark::State& state) {
  orrimap::SpectrumDataSet& ds = MapData();
  ds.LogScale = state.range(0) != 0;
  const bool box = state.range(1) != 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> indices = orrimap::ComputePaletteIndices(ds, box);
    benchmark::DoNotOptimize(indices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec * orrimap::kPointsPerRecord);
}
BENCHMARK(BM_ComputePaletteIndices)
    ->ArgNames({"log10", "forceMinTo0"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_ReferencePerCell(benchmark::State& state) {
  orrimap::SpectrumDataSet& ds = MapData();
  const bool log = state.range(0) != 0;
  const bool box = state.range(1) != 0;
  const orrimap::ScalingParams p =
      orrimap::MakeScalingParams(ds.MinVal, ds.MaxVal, ds.SecondMinVal, log, box);
  const std::size_t n = static_cast<std::size_t>(ds.NRec) * orrimap::kPointsPerRecord;
  std::vector<std::uint8_t> indices(n);
  for (auto _ : state) {
    const float* v = ds.Records()->data();
    for (std::size_t i = 0; i < n; ++i)
      indices[i] = static_cast<std::uint8_t>(orrimap::PaletteIndexReference(v[i], p));
    benchmark::DoNotOptimize(indices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_ReferencePerCell)
    ->ArgNames({"log10", "forceMinTo0"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

// The whole colouring pass: indices and their palette entries.
void BM_ComputeCellColors(benchmark::State& state) {
  orrimap::SpectrumDataSet& ds = MapData();
  ds.LogScale = state.range(0) != 0;
  orrimap::Palette palette{};
  orrimap::BuildPalette(palette, 8);
  for (auto _ : state) {
    std::vector<orrimap::ColorValue> colors = orrimap::ComputeCellColors(ds, palette, true);
    benchmark::DoNotOptimize(colors.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeCellColors)->ArgNames({"log10"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
