// Time of one Load/Disp's data work: allocation of 900 records (50 data sets of 18 heights, as
// NSET stops at 50) and the load of a file of 900 records of synthetic spectra with a 128-byte
// header block, byte-order conversion and both statistics passes included.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "data/synthetic_spectrum.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSets = 50;
constexpr int kHeights = 18;

// Positive spectra, as the instrument records them: no warnings to slow the load down.
class SpectrumFile {
 public:
  SpectrumFile() : path_(dir_.File("spectra.dat")) {
    orrimap::SynthOptions options;
    options.nsets = kSets;
    options.nhts = kHeights;
    options.header = true;
    orrimap::WriteSyntheticSpectrumFile(path_, options);
  }
  const std::string& path() const { return path_; }

 private:
  orrimap::test_support::TempDir dir_{"orrimap-load-bench"};
  std::string path_;
};

void BM_AllocateAndLoad900Records(benchmark::State& state) {
  static SpectrumFile file;  // written once for every run of the benchmark
  orrimap::SpectrumDataSet ds;
  orrimap::RecordedMessages messages;
  orrimap::LoadRequest request;
  request.fileNameText = file.path();
  for (auto _ : state) {
    if (ds.HoldsRecords()) ds.ReleaseRecords();
    if (!ds.AllocateRecords(kSets, kHeights, messages)) throw std::runtime_error("allocation refused");
    if (!orrimap::LoadSpectrumFile(ds, request, messages)) throw std::runtime_error("load failed");
    benchmark::DoNotOptimize(ds.SecondMinVal);
  }
  state.SetBytesProcessed(state.iterations() * kSets * kHeights * 1024);
}
BENCHMARK(BM_AllocateAndLoad900Records)->Unit(benchmark::kMicrosecond);

}  // namespace
