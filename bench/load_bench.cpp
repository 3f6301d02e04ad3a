// Time of one Load/Disp's data work: allocation of 900 records (50 data sets of 18 heights, as
// NSET stops at 50) and
// the load of a file of 900 records with a 128-byte header block, byte-order conversion and
// both statistics passes included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"

namespace {

constexpr int kSets = 50;
constexpr int kHeights = 18;

// Positive spectra, as the instrument records them: no warnings to slow the load down.
std::vector<unsigned char> SpectrumFileBytes(int records) {
  std::vector<unsigned char> bytes(128, 0xA5);  // header block
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(1.0f, 1.0e6f);
  for (int i = 0; i < records * orrimap::kPointsPerRecord; ++i) {
    float v = dist(rng);
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(u >> shift));
  }
  return bytes;
}

class SpectrumFile {
 public:
  SpectrumFile() {
    dir_ = std::filesystem::temp_directory_path() / ("orrimap_load_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "spectra.dat").string();
    std::vector<unsigned char> bytes = SpectrumFileBytes(kSets * kHeights);
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~SpectrumFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

void BM_AllocateAndLoad900Records(benchmark::State& state) {
  static SpectrumFile file;  // written once for every run of the benchmark
  orrimap::SpectrumDataSet ds;
  orrimap::RecordedMessages messages;
  orrimap::LoadRequest request;
  request.fileNameText = file.path();
  for (auto _ : state) {
    if (ds.SeriesCreated) ds.ReleaseRecords();
    if (!ds.AllocateRecords(kSets, kHeights, messages)) throw std::runtime_error("allocation refused");
    if (!orrimap::LoadSpectrumFile(ds, request, messages)) throw std::runtime_error("load failed");
    benchmark::DoNotOptimize(ds.SecondMinVal);
  }
  state.SetBytesProcessed(state.iterations() * kSets * kHeights * 1024);
}
BENCHMARK(BM_AllocateAndLoad900Records)->Unit(benchmark::kMicrosecond);

}  // namespace
