// Speed of the ASCII export: all 900 records to a file in either arrangement, and the
// 14-character number formatter alone against its printf-based reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "export/ascii_layout.h"
#include "export/export_file.h"
#include "export/export_number.h"
#include "tests/data_support/synthetic_data_set.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace orrimap;

// 50 data sets of 18 heights (900 records, the most a data set holds, with NSET at most 50) of
// synthetic spectra: a noise floor of about 0.01 to 0.1 under one spectral line per record of up
// to about 10^5, so the values span some seven decades.
const SpectrumDataSet& DataSet() {
  static const SpectrumDataSet ds = test_support::LoadedSyntheticDataSet({50, 18});
  return ds;
}

std::string TempName(const char* tag) {
  static const test_support::TempDir dir("orrimap-export-bench");
  return dir.File(std::string(tag) + ".asc");
}

void ExportAll(benchmark::State& state, bool byRow) {
  const SpectrumDataSet& ds = DataSet();
  TSaveOptions options;
  options.SaveFileName = TempName(byRow ? "row" : "column");
  options.Region = TSaveRegion::srAllData;
  options.ByRow = byRow;
  RecordedMessages messages(true);
  for (auto _ : state) ExportAscii(ds, options, messages);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(options.SaveFileName)));
  state.SetItemsProcessed(state.iterations() * ds.NRec * 256);
  std::filesystem::remove(options.SaveFileName);
}

void BM_ExportAllRows(benchmark::State& state) { ExportAll(state, true); }
void BM_ExportAllColumns(benchmark::State& state) { ExportAll(state, false); }

// The written values of the whole data set, normalized with "force min. to 0".
std::vector<long double> WrittenValues() {
  const SpectrumDataSet& ds = DataSet();
  TSaveOptions options;
  long double divisor = Divisor(options, ds.MinVal, ds.MaxVal);
  std::vector<long double> values;
  for (int r = 1; r <= ds.NRec; ++r)
    for (float v : ds.Record(r)) values.push_back(WrittenValue(v, options, ds.MinVal, divisor));
  return values;
}

void BM_FormatExportNumber(benchmark::State& state) {
  const std::vector<long double> values = WrittenValues();
  char out[14];
  std::size_t i = 0;
  for (auto _ : state) {
    FormatExportNumber(values[i], out);
    benchmark::DoNotOptimize(out);
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FormatExportNumberReference(benchmark::State& state) {
  const std::vector<long double> values = WrittenValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatExportNumberReference(values[i]));
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ExportAllRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAllColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatExportNumber);
BENCHMARK(BM_FormatExportNumberReference);

}  // namespace
