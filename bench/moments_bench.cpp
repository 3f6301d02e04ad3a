// Time of the spectral moments of a full data set (900 records: 50 data sets of 18 heights of
// synthetic spectra, a line over a noise floor in each) into a table made once; against it the
// plain reference form, and std::sort of the same 900 x 256 values, the cost the fast form's
// own sort has to beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "data/spectrum_dataset.h"
#include "moments/dataset_moments.h"
#include "moments/sorted_values.h"
#include "moments/spectral_moments.h"
#include "tests/data_support/synthetic_data_set.h"

namespace {

using namespace orrimap;

const SpectrumDataSet& DataSet() {
  static const SpectrumDataSet ds = test_support::LoadedSyntheticDataSet({50, 18});
  return ds;
}

void BM_Moments900Records(benchmark::State& state) {
  const SpectrumDataSet& ds = DataSet();
  DataSetMoments table;
  for (auto _ : state) {
    ComputeDataSetMoments(ds, {}, table);
    benchmark::DoNotOptimize(table.records.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}
BENCHMARK(BM_Moments900Records)->Unit(benchmark::kMicrosecond);

void BM_Moments900RecordsReference(benchmark::State& state) {
  const SpectrumDataSet& ds = DataSet();
  std::vector<RecordMoments> table(ds.NRec);
  for (auto _ : state) {
    for (int r = 1; r <= ds.NRec; ++r) table[std::size_t(r - 1)] = RecordMomentsReference(ds.Record(r), {});
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}
BENCHMARK(BM_Moments900RecordsReference)->Unit(benchmark::kMicrosecond);

void BM_StdSort900Records(benchmark::State& state) {
  const SpectrumDataSet& ds = DataSet();
  SpectrumRecord sorted;
  for (auto _ : state) {
    for (int r = 1; r <= ds.NRec; ++r) {
      sorted = ds.Record(r);
      std::sort(sorted.begin(), sorted.end());
      benchmark::DoNotOptimize(sorted.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}
BENCHMARK(BM_StdSort900Records)->Unit(benchmark::kMicrosecond);

void BM_NetworkSort900Records(benchmark::State& state) {
  const SpectrumDataSet& ds = DataSet();
  SpectrumRecord sorted;
  for (auto _ : state) {
    for (int r = 1; r <= ds.NRec; ++r) {
      SortRecordValues(ds.Record(r), sorted);
      benchmark::DoNotOptimize(sorted.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}
BENCHMARK(BM_NetworkSort900Records)->Unit(benchmark::kMicrosecond);

}  // namespace
