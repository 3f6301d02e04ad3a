#include "data/spectrum_reader.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "base/user_messages.h"
#include "data/number_format.h"
#include "data/spectrum_dataset.h"

namespace orrimap {

namespace {

constexpr std::size_t kRecordBytes = sizeof(SpectrumRecord);
constexpr std::size_t kHeaderBytes = 128;
constexpr std::uint64_t kMaxUnitsCounted = std::numeric_limits<std::uint16_t>::max();

// Start values of the first pass: 1.0e38 and -1.0e38 in single precision.
static_assert(std::bit_cast<std::uint32_t>(kMinStart) == 0x7E967699u);
static_assert(std::bit_cast<std::uint32_t>(kMaxStart) == 0xFE967699u);

// ---------------------------------------------------------------------------------------------
// The file.

std::system_error SystemError(int error, const char* what, const std::string& path) {
  return std::system_error(error, std::generic_category(), std::string(what) + " \"" + path + "\"");
}

// Owns one open descriptor; closes it on every way out of the load.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  int fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);  // read-only: nothing can be lost by a failing close
    fd_ = -1;
  }

 private:
  int fd_;
};

// Anything but a directory counts as a file. A name that leads nowhere is "does not exist";
// any other refusal of the system (a folder on the way that may not be searched, ...) is the
// system's failure and carries its reason.
bool FileExists(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw SystemError(errno, "Cannot examine the spectrum file", path);
}

// Read-only and shared: other programs may go on reading and writing the file. Non-blocking,
// so that a FIFO cannot stall the viewer in open(); a regular file ignores the flag.
FileHandle OpenShared(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw SystemError(errno, "Cannot open the spectrum file", path);
  return FileHandle(fd);
}

std::uint64_t FileSize(const FileHandle& file, const std::string& path) {
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0)
    throw SystemError(errno, "Cannot take the size of the spectrum file", path);
  return st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// One read of `size` bytes straight into `target`; returns how many arrived. A regular file
// delivers fewer only at its end (it shrank since its size was taken); the loop merely rides
// out a read cut short by a signal.
std::size_t ReadBlock(const FileHandle& file, void* target, std::size_t size, const std::string& path) {
  auto* out = static_cast<unsigned char*>(target);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(file.fd(), out + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemError(errno, "Cannot read the spectrum file", path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// Reads records 1..NRec, each as its own 1024-byte segment straight into its storage, with no
// buffer in between. The segments go to the system together (a scatter read): a system call
// per record would cost more than the whole rest of the load. Returns how many records arrived
// whole; fewer than NRec means the file ended early.
int ReadRecords(const FileHandle& file, SpectrumDataSet& ds, const std::string& path) {
  std::array<iovec, kMaxRecords> segments;
  const int count = ds.NRec;
  for (int r = 1; r <= count; ++r)
    segments[static_cast<std::size_t>(r - 1)] = {ds.Record(r).data(), kRecordBytes};
  int next = 0;  // first segment not yet filled
  while (next < count) {
    const int batch = std::min(count - next, IOV_MAX);
    ssize_t n = ::readv(file.fd(), &segments[static_cast<std::size_t>(next)], batch);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemError(errno, "Cannot read the spectrum file", path);
    }
    if (n == 0) break;
    // Skip the segments filled; a segment filled in part goes on where it stopped.
    auto left = static_cast<std::size_t>(n);
    while (left > 0) {
      iovec& seg = segments[static_cast<std::size_t>(next)];
      const std::size_t used = std::min(left, seg.iov_len);
      seg.iov_base = static_cast<unsigned char*>(seg.iov_base) + used;
      seg.iov_len -= used;
      left -= used;
      if (seg.iov_len == 0) ++next;
    }
  }
  return next;
}

// ---------------------------------------------------------------------------------------------
// The statistics. The two passes work on four values at a time with the compiler's vector types
// (lowered to whatever the target offers): the compiler keeps __builtin_bswap32 scalar where the
// base x86-64 set has no byte shuffle, and a single running minimum would make every step wait
// for the one before, so each pass keeps four. The vector minimum and maximum treat -0.0 and
// +0.0 alike, like the comparisons they stand for; which of the two a zero result is gets
// settled afterwards.

inline std::uint32_t LoadBits(const float* v) {
  std::uint32_t u;
  std::memcpy(&u, v, sizeof u);
  return u;
}
inline void StoreBits(float* v, std::uint32_t u) { std::memcpy(v, &u, sizeof u); }

using Bits4 = std::uint32_t __attribute__((vector_size(16)));
using Floats4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));
constexpr int kLanes = sizeof(Floats4) / sizeof(float);
constexpr int kChains = 4;                 // independent running results per pass
constexpr int kStride = kChains * kLanes;  // values per step
static_assert(kPointsPerRecord % kStride == 0);

inline Floats4 Load4(const float* v) {
  Floats4 x;
  std::memcpy(&x, v, sizeof x);
  return x;
}
inline Floats4 ByteSwapped(Floats4 x) {
  Bits4 u;
  std::memcpy(&u, &x, sizeof u);
  u = (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) | (u << 24);
  std::memcpy(&x, &u, sizeof x);
  return x;
}
// Strict comparisons, as in the value-by-value algorithm (the values hold no NaN).
inline Floats4 Min(Floats4 a, Floats4 b) { return a < b ? a : b; }
inline Floats4 Max(Floats4 a, Floats4 b) { return a > b ? a : b; }
inline Floats4 Broadcast(float v) { return Floats4{v, v, v, v}; }
inline float Smallest(const Floats4 (&chains)[kChains]) {
  Floats4 m = Min(Min(chains[0], chains[1]), Min(chains[2], chains[3]));
  return std::min({m[0], m[1], m[2], m[3]});
}
inline float Largest(const Floats4 (&chains)[kChains]) {
  Floats4 m = Max(Max(chains[0], chains[1]), Max(chains[2], chains[3]));
  return std::max({m[0], m[1], m[2], m[3]});
}

// The running result of the first pass over the values examined so far.
struct Extremes {
  float minVal = kMinStart;
  float maxVal = kMaxStart;

  void Add(float v) {
    if (v > maxVal) maxVal = v;
    if (v < minVal) minVal = v;
  }
};

// Converts one record to host order in place and adds it to `ext`. Returns false, leaving `ext`
// as it was, when the record holds a NaN; the caller then redoes that record value by value.
bool SwapAndScanRecord(float* v, Extremes& ext) {
  Floats4 mn[kChains], mx[kChains];
  Mask4 nan{};
  for (int c = 0; c < kChains; ++c) {
    mn[c] = Broadcast(ext.minVal);
    mx[c] = Broadcast(ext.maxVal);
  }
  for (int i = 0; i < kPointsPerRecord; i += kStride) {
    for (int c = 0; c < kChains; ++c) {
      float* at = v + i + c * kLanes;
      Floats4 x = ByteSwapped(Load4(at));
      std::memcpy(at, &x, sizeof x);
      nan |= x != x;
      mn[c] = Min(mn[c], x);
      mx[c] = Max(mx[c], x);
    }
  }
  if (nan[0] | nan[1] | nan[2] | nan[3]) return false;
  ext.minVal = Smallest(mn);
  ext.maxVal = Largest(mx);
  return true;
}

// The record holding a NaN, already swapped as a whole: its values after the NaN go back to file
// order, those before it join `ext`. Returns the point index (0-based) of the NaN.
int SettleRecordWithNaN(float* v, Extremes& ext) {
  int nanAt = 0;
  while (!std::isnan(v[nanAt])) ext.Add(v[nanAt++]);
  for (int i = nanAt + 1; i < kPointsPerRecord; ++i) SwapBytes(v[i]);
  return nanAt;
}

// With strict comparisons the first zero met in file order is the one that stays, while the
// vector passes may have kept either: that one is looked up.
float ResolveZero(float result, const float* v, std::size_t count) {
  if (result != 0.0f) return result;
  for (std::size_t i = 0; i < count; ++i)
    if (v[i] == 0.0f) return v[i];
  return result;
}

// Walked only when the minimum is negative: files that warn are rare, and each warning waits
// for the user anyway.
void ShowNegativeValues(const float* v, std::size_t count, char separator, UserMessages& messages) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!(v[i] < 0.0f)) continue;
    messages.ShowMessage(load_messages::NegativeValue(static_cast<int>(i / kPointsPerRecord) + 1,
                                                      static_cast<int>(i % kPointsPerRecord) + 1, v[i],
                                                      separator));
  }
}

// The smallest value greater than `minVal` and less than 1.0e38, or 1.0e38 when there is none.
// `count` is a whole number of records.
float SecondMinimum(const float* v, std::size_t count, float minVal) {
  const Floats4 above = Broadcast(minVal);
  const Floats4 start = Broadcast(kMinStart);
  Floats4 best[kChains] = {start, start, start, start};
  for (std::size_t i = 0; i < count; i += kStride) {
    for (int c = 0; c < kChains; ++c) {
      Floats4 x = Load4(v + i + c * kLanes);
      best[c] = Min(best[c], x > above ? x : start);
    }
  }
  return ResolveZero(Smallest(best), v, count);
}

// Leaves the data set in its "nothing loaded" state on every way out but success.
class FailedLoadGuard {
 public:
  explicit FailedLoadGuard(SpectrumDataSet& ds) : ds_(ds) {}
  FailedLoadGuard(const FailedLoadGuard&) = delete;
  FailedLoadGuard& operator=(const FailedLoadGuard&) = delete;
  ~FailedLoadGuard() {
    if (succeeded_) return;
    // The records were allocated anew for this load, so whatever the earlier file name described
    // is gone: no window may take the data set for loaded.
    ds_.FileName.clear();
    if (keepCurRec_)
      ds_.CurRec = std::clamp<std::uint16_t>(ds_.CurRec, 1, ds_.NRec);
    else
      ds_.CurRec = 1;
  }
  // When the file was never found the current record only needs to stay within the records.
  void KeepCurRecInRange() { keepCurRec_ = true; }
  void Succeeded() { succeeded_ = true; }

 private:
  SpectrumDataSet& ds_;
  bool keepCurRec_ = false;
  bool succeeded_ = false;
};

}  // namespace

void SwapBytes(std::uint32_t& value) { value = __builtin_bswap32(value); }

void SwapBytes(float& value) { StoreBits(&value, __builtin_bswap32(LoadBits(&value))); }

namespace load_messages {

std::string RecordCount(int nrec, int recInFile) {
  return "Error:\r\nRequested number of records exceeds file size.\r\n(must be NSets*NHts=" +
         std::to_string(nrec) + "<=" + std::to_string(recInFile) + ")";
}

std::string NegativeValue(int record, int point, float value, char decimalSeparator) {
  return "Negative value data detected.\r\nat rec=" + std::to_string(record) +
         ", index=" + std::to_string(point) + "\r\nvalue=" + FormatScientific5(value, decimalSeparator);
}

std::string FileTooLarge(std::uint64_t units) {
  return "Error:\r\nThe file is too large.\r\n(" + std::to_string(units) +
         " records of 1024 bytes; at most " + std::to_string(kMaxUnitsCounted) + " can be counted)";
}

}  // namespace load_messages

bool LoadSpectrumFile(SpectrumDataSet& ds, const LoadRequest& request, UserMessages& messages,
                      LoadView* view) {
  if (ds.NRec == 0 || ds.NRec > kMaxRecords || ds.Records() == nullptr)
    throw std::logic_error("LoadSpectrumFile: no records are allocated");
  FailedLoadGuard guard(ds);

  // A relative name is taken from the current directory. The path is tidied as text only:
  // symbolic links stay as the user named them.
  std::string fullName;
  if (!request.fileNameText.empty())
    fullName = std::filesystem::absolute(request.fileNameText).lexically_normal().string();
  if (fullName.empty() || !FileExists(fullName)) {
    guard.KeepCurRecInRange();
    messages.ShowMessage(load_messages::kNoFile);
    return false;
  }

  FileHandle file = OpenShared(fullName);
  const std::uint64_t size = FileSize(file, fullName);

  // The record count is 16 bits wide: a larger file is refused rather than counted modulo 65536.
  const std::uint64_t units = size / kRecordBytes;
  if (units > kMaxUnitsCounted) {
    messages.ShowMessage(load_messages::FileTooLarge(units));
    return false;
  }
  ds.RecInFile = static_cast<std::uint16_t>(units);
  if (view) view->ShowRecInFile(ds.RecInFile);  // shown even when a check below fails

  switch (size % kRecordBytes) {
    case kHeaderBytes: {
      unsigned char header[kHeaderBytes];  // not interpreted
      if (ReadBlock(file, header, sizeof header, fullName) < sizeof header) {
        messages.ShowMessage(load_messages::kReadError);
        return false;
      }
      break;
    }
    case 0:
      break;
    default:
      messages.ShowMessage(load_messages::kUnexpectedSize);
      return false;
  }
  if (ds.NRec > ds.RecInFile) {
    messages.ShowMessage(load_messages::RecordCount(ds.NRec, ds.RecInFile));
    return false;
  }

  // A short read means the file shrank after its size was taken: the records cannot all hold
  // file data, and everything after this point expects them to, so the load fails.
  if (ReadRecords(file, ds, fullName) < ds.NRec) {
    messages.ShowMessage(load_messages::kReadError);
    return false;
  }
  file.Close();

  // First pass: host order, NaN test, minimum, maximum and negative values. The records are
  // contiguous, so the values are walked as one run of NRec x 256.
  float* values = ds.Records()->data();
  const std::size_t total = static_cast<std::size_t>(ds.NRec) * kPointsPerRecord;
  Extremes ext;
  std::size_t examined = total;
  for (std::size_t r = 0; r < ds.NRec; ++r) {
    float* record = values + r * kPointsPerRecord;
    if (!SwapAndScanRecord(record, ext)) {
      examined = r * kPointsPerRecord + static_cast<std::size_t>(SettleRecordWithNaN(record, ext));
      break;
    }
  }
  // The warnings come in record order, then point order, all before a NaN is reported, just as a
  // value-by-value scan would show them.
  if (ext.minVal < 0.0f) ShowNegativeValues(values, examined, request.decimalSeparator, messages);
  ds.MinVal = ResolveZero(ext.minVal, values, examined);
  ds.MaxVal = ResolveZero(ext.maxVal, values, examined);
  if (examined < total) {
    messages.ShowMessage(load_messages::kConvertError);
    return false;
  }

  if (view)
    view->ShowMinMax(FormatScientific5(ds.MinVal, request.decimalSeparator),
                     FormatScientific5(ds.MaxVal, request.decimalSeparator));
  ds.LogScale = request.log10Selected;

  // Second pass.
  ds.SecondMinVal = SecondMinimum(values, total, ds.MinVal);

  ds.FileName = fullName;
  ds.CurRec = 1;
  guard.Succeeded();
  return true;
}

}  // namespace orrimap
