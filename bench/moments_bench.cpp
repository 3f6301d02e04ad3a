// Time of the spectral moments of a full data set (900 records: 50 data sets of 18 heights of
// synthetic spectra, a line over a noise floor in each) into room made once, with every step on
// (the defaults: clutter notch, interference lines, a minimum of noise points, three peaks, the
// echo by continuity) and with every step off; against them the plain reference forms, and
// std::sort of the same 900 x 256 values, the cost the fast form's own sort has to beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "data/spectrum_dataset.h"
#include "data/synthetic_scene.h"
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

void Moments900(benchmark::State& state, const MomentOptions& options) {
  const SpectrumDataSet& ds = DataSet();
  DataSetMoments room;
  for (auto _ : state) {
    ComputeDataSetMoments(ds, options, room);
    benchmark::DoNotOptimize(room.records.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}

void BM_Moments900Records(benchmark::State& state) { Moments900(state, {}); }
BENCHMARK(BM_Moments900Records)->Unit(benchmark::kMicrosecond);

void BM_Moments900RecordsPlain(benchmark::State& state) { Moments900(state, PlainMomentOptions()); }
BENCHMARK(BM_Moments900RecordsPlain)->Unit(benchmark::kMicrosecond);

// 900 records of the synthetic scene (data/synthetic_scene.h: the day's first three files of
// 10 x 30, with clutter at the low gates, an interference line through every height, targets and
// noise-only gates), so that every step has work to do.
const std::vector<SpectrumRecord>& SceneRecords() {
  static const std::vector<SpectrumRecord> records = [] {
    std::vector<SpectrumRecord> out;
    for (int file = 0; file < 3; ++file) {
      const SceneFile f = SyntheticSceneFile({}, file);
      const auto* first = reinterpret_cast<const SpectrumRecord*>(f.values.data());
      out.insert(out.end(), first, first + f.values.size() / kPointsPerRecord);
    }
    return out;
  }();
  return records;
}

void Scene900(benchmark::State& state, MomentOptions options) {
  options.averages = kSceneAverages;
  const std::vector<SpectrumRecord>& records = SceneRecords();
  for (auto _ : state) {
    const DataSetMoments m = ComputeRecordsMoments(records, SceneOptions{}.nhts, options);
    benchmark::DoNotOptimize(m.records.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}

void BM_Moments900SceneRecords(benchmark::State& state) { Scene900(state, {}); }
BENCHMARK(BM_Moments900SceneRecords)->Unit(benchmark::kMicrosecond);

void BM_Moments900SceneRecordsPlain(benchmark::State& state) { Scene900(state, PlainMomentOptions()); }
BENCHMARK(BM_Moments900SceneRecordsPlain)->Unit(benchmark::kMicrosecond);

void BM_Moments900RecordsReference(benchmark::State& state) {
  const SpectrumDataSet& ds = DataSet();
  for (auto _ : state) {
    const DataSetMoments m =
        DataSetMomentsReference(std::span(ds.Records(), std::size_t(ds.NRec)), ds.NHts, {});
    benchmark::DoNotOptimize(m.records.data());
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}
BENCHMARK(BM_Moments900RecordsReference)->Unit(benchmark::kMillisecond);

void BM_Moments900RecordsPlainReference(benchmark::State& state) {
  const SpectrumDataSet& ds = DataSet();
  std::vector<RecordMoments> table(ds.NRec);
  for (auto _ : state) {
    for (int r = 1; r <= ds.NRec; ++r) table[std::size_t(r - 1)] = RecordMomentsReference(ds.Record(r), {});
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ds.NRec);
}
BENCHMARK(BM_Moments900RecordsPlainReference)->Unit(benchmark::kMicrosecond);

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
