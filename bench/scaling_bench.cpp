// Time of one colouring pass over a full map: 900 records (50 data sets of 18 heights, as NSET
// stops at 50) of 256 points, in each of the four scaling modes, beside the reference steps
// applied cell by cell in extended precision.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "data/spectrum_dataset.h"
#include "map/intensity_scaling.h"
#include "map/palette.h"
#include "tests/data_support/synthetic_data_set.h"

namespace {

constexpr int kSets = 50;
constexpr int kHeights = 18;

// Synthetic spectra, loaded as Load/Disp loads them: a noise floor of about 0.01 to 0.1 and a
// line whose strength falls with height from about 10^5 to 10^3, drifting in frequency with
// height and data set: some seven decades over the map.
orrimap::SpectrumDataSet& MapData() {
  static orrimap::SpectrumDataSet ds = orrimap::test_support::LoadedSyntheticDataSet({kSets, kHeights});
  return ds;
}

// Arguments: Log10 (0/1), "force min. to 0" (0/1).
void BM_ComputePaletteIndices(benchmark::State& state) {
  orrimap::SpectrumDataSet& ds = MapData();
  const orrimap::DisplayOptions options{8, state.range(0) != 0, state.range(1) != 0};
  for (auto _ : state) {
    std::vector<std::uint8_t> indices = orrimap::ComputePaletteIndices(ds, options);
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
  const orrimap::DisplayOptions options{8, state.range(0) != 0, true};
  orrimap::Palette palette{};
  orrimap::BuildPalette(palette, 8);
  for (auto _ : state) {
    std::vector<orrimap::ColorValue> colors = orrimap::ComputeCellColors(ds, palette, options);
    benchmark::DoNotOptimize(colors.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeCellColors)->ArgNames({"log10"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
