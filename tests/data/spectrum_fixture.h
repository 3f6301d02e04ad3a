#pragma once
// Spectrum files built byte by byte in a temporary folder (the shared test support), bit
// patterns the tests use, and fakes that record what a load shows, in the order it shows it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap::testing {

constexpr std::uint32_t kOneBits = 0x3F800000;           // 1.0
constexpr std::uint32_t kMinusTwoHalfBits = 0xC0200000;  // -2.5
constexpr std::uint32_t kQuietNaNBits = 0x7FC00000;
constexpr std::uint32_t kStartMinBits = 0x7E967699;  // 1.0e38
constexpr std::uint32_t kStartMaxBits = 0xFE967699;  // -1.0e38

using test_support::Bits;
using test_support::FromBits;
using test_support::SpectrumFileContent;
using test_support::TempDir;
using test_support::WriteSpectrum;
using test_support::WriteZeros;

// Messages and window updates in one list, in the order the load produced them.
class LoadEvents : public UserMessages, public LoadView {
 public:
  void ShowMessage(const std::string& text) override { events.push_back("message: " + text); }
  bool AskYesNo(const std::string& text) override {
    events.push_back("question: " + text);
    return true;
  }
  void ShowRecInFile(std::uint16_t recInFile) override {
    events.push_back("rec# in file=" + std::to_string(recInFile));
    if (onRecInFile) onRecInFile();
  }
  void ShowMinMax(const std::string& minText, const std::string& maxText) override {
    events.push_back("min=" + minText + " max=" + maxText);
  }

  std::vector<std::string> events;
  // Runs while the file is open, between taking its size and reading the records.
  std::function<void()> onRecInFile;
};

inline std::string Msg(const std::string& text) { return "message: " + text; }
inline std::string RecInFileShown(int n) { return "rec# in file=" + std::to_string(n); }

// A data set allocated for the given dimensions; the allocation must succeed.
inline void Allocate(SpectrumDataSet& ds, int nsets, int nhts) {
  RecordedMessages none;
  if (ds.HoldsRecords()) ds.ReleaseRecords();
  if (!ds.AllocateRecords(nsets, nhts, none)) throw std::runtime_error("allocation refused");
}

inline LoadResult LoadWithResult(SpectrumDataSet& ds, const std::string& name, LoadEvents& events,
                                 char separator = '.') {
  LoadRequest request;
  request.fileNameText = name;
  request.decimalSeparator = separator;
  return LoadSpectrumFile(ds, request, events, &events);
}
inline bool Load(SpectrumDataSet& ds, const std::string& name, LoadEvents& events, char separator = '.') {
  return LoadWithResult(ds, name, events, separator).loaded;
}

// How many of this process's descriptors are open on `path`.
inline int DescriptorsOpenOn(const std::string& path) {
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    std::filesystem::path link = std::filesystem::read_symlink(entry.path(), linkError);
    if (!linkError && link == target) ++n;
  }
  return n;
}

// The descriptor this process holds open on `path`, or -1.
inline int DescriptorOn(const std::string& path) {
  std::filesystem::path target = std::filesystem::weakly_canonical(path);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code linkError;
    if (std::filesystem::read_symlink(entry.path(), linkError) == target && !linkError)
      return std::stoi(entry.path().filename().string());
  }
  return -1;
}

}  // namespace orrimap::testing
