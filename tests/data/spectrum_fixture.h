#pragma once
// Spectrum files built byte by byte in a temporary folder, and fakes that record what a load
// shows, in the order it shows it.
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"

namespace orrimap::testing {

constexpr std::uint32_t kOneBits = 0x3F800000;           // 1.0
constexpr std::uint32_t kMinusTwoHalfBits = 0xC0200000;  // -2.5
constexpr std::uint32_t kQuietNaNBits = 0x7FC00000;
constexpr std::uint32_t kStartMinBits = 0x7E967699;  // 1.0e38
constexpr std::uint32_t kStartMaxBits = 0xFE967699;  // -1.0e38

inline std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline float FromBits(std::uint32_t u) { return std::bit_cast<float>(u); }

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orrimap_data_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The words of a spectrum file as numbers; Bytes() writes each big-endian, the header block
// (when present) filled with a NaN pattern so that reading it as data would show.
struct SpectrumFileContent {
  bool header = false;
  std::vector<std::uint32_t> words;  // record r point p at (r-1)*256 + (p-1)

  static SpectrumFileContent Filled(int records, std::uint32_t bits, bool header = false) {
    SpectrumFileContent s;
    s.header = header;
    s.words.assign(static_cast<std::size_t>(records) * kPointsPerRecord, bits);
    return s;
  }
  std::uint32_t& At(int r, int p) {
    return words.at(static_cast<std::size_t>(r - 1) * kPointsPerRecord + static_cast<std::size_t>(p - 1));
  }
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> out;
    if (header)
      for (int i = 0; i < 32; ++i) out.insert(out.end(), {0x7F, 0xC0, 0x00, 0x00});
    for (std::uint32_t w : words)
      out.insert(out.end(), {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                             static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)});
    return out;
  }
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string WriteSpectrum(const TempDir& dir, const std::string& name, const SpectrumFileContent& content) {
  std::string path = dir.File(name);
  WriteBytes(path, content.Bytes());
  return path;
}

// A file of `size` bytes, all zero (0.0 as data).
inline std::string WriteZeros(const TempDir& dir, const std::string& name, std::uintmax_t size) {
  std::string path = dir.File(name);
  WriteBytes(path, {});
  std::filesystem::resize_file(path, size);
  return path;
}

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
  if (ds.SeriesCreated) ds.ReleaseRecords();
  if (!ds.AllocateRecords(nsets, nhts, none)) throw std::runtime_error("allocation refused");
}

inline bool Load(SpectrumDataSet& ds, const std::string& name, LoadEvents& events, bool log10 = false,
                 char separator = '.') {
  LoadRequest request;
  request.fileNameText = name;
  request.log10Selected = log10;
  request.decimalSeparator = separator;
  return LoadSpectrumFile(ds, request, events, &events);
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
