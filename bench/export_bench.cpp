// Speed of the ASCII export: all 900 records to a file in either arrangement, and the
// 14-character number formatter alone against its printf-based reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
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

namespace {

using namespace orrimap;

// splitmix64: the same numbers on every machine.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

// 50 data sets of 18 heights (900 records, the most a data set holds, with NSET at most 50): a noise floor
// between 0.01 and 1 with one spectral line per record up to 10^4 above it, so the values span six decades.
SpectrumDataSet& DataSet() {
  static SpectrumDataSet ds = [] {
    SpectrumDataSet d;
    RecordedMessages messages;
    if (!d.AllocateRecords(50, 18, messages)) throw std::runtime_error("allocation refused");
    Random rng{42};
    float lo = 1e38f, hi = -1e38f;
    for (int r = 1; r <= d.NRec; ++r) {
      double centre = 40.0 + 180.0 * rng.Uniform();
      double width = 2.0 + 10.0 * rng.Uniform();
      double peak = std::pow(10.0, 4.0 * rng.Uniform());
      for (int p = 1; p <= 256; ++p) {
        double noise = std::pow(10.0, -2.0 + 2.0 * rng.Uniform());
        double x = (p - centre) / width;
        auto v = static_cast<float>(noise + peak * std::exp(-0.5 * x * x));
        d.Record(r)[static_cast<std::size_t>(p - 1)] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    d.MinVal = lo;
    d.MaxVal = hi;
    d.FileName = "bench.tl";
    return d;
  }();
  return ds;
}

std::string TempName(const char* tag) {
  return (std::filesystem::temp_directory_path() /
          ("orrimap_export_bench_" + std::to_string(::getpid()) + "_" + tag + ".asc"))
      .string();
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
