#pragma once
// Access to a spectrum file: found or not, opened shared and non-blocking, its size, an
// optional 128-byte header block and the records read straight into their storage. Every
// refusal of the operating system throws std::system_error carrying the system's reason and
// naming the file.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "data/spectrum_record.h"

namespace orrimap {

class SpectrumDataSet;

// RecInFile is 16 bits wide: no more whole records than this can be counted.
constexpr std::uint64_t kMaxUnitsCounted = std::numeric_limits<std::uint16_t>::max();

// How the load reads a file of `size` bytes: its whole records, after a header block when the
// bytes beyond them are exactly kHeaderBytes, with none when there are no such bytes. Any other
// size is unexpected: nothing.
struct FileLayout {
  std::uint64_t records = 0;
  bool header = false;
};
std::optional<FileLayout> LayoutOfSize(std::uint64_t size);

// Whether a file of `size` bytes holds `count` whole records as the load reads them. A file
// still being written holds fewer, or a record in part.
bool HoldsRecords(std::uint64_t size, std::uint64_t count);

// Owns one open descriptor; closes it on every way out of the load.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  int fd() const { return fd_; }
  void Close();

 private:
  int fd_;
};

// Anything but a directory counts as a file. A name that leads nowhere is "does not exist";
// any other refusal of the system (a folder on the way that may not be searched, ...) is the
// system's failure and carries its reason.
bool FileExists(const std::string& path);

// Read-only and shared: other programs may go on reading and writing the file. Non-blocking,
// so that a FIFO cannot stall the viewer in open(); a regular file ignores the flag.
FileHandle OpenShared(const std::string& path);

std::uint64_t FileSize(const FileHandle& file, const std::string& path);

// One read of `size` bytes straight into `target`; returns how many arrived. A regular file
// delivers fewer only at its end (it shrank since its size was taken); the loop merely rides
// out a read cut short by a signal.
std::size_t ReadBlock(const FileHandle& file, void* target, std::size_t size, const std::string& path);

// Reads records 1..NRec, each as its own 1024-byte segment straight into its storage, with no
// buffer in between. The segments go to the system together (a scatter read): a system call
// per record would cost more than the whole rest of the load. Returns how many records arrived
// whole; fewer than NRec means the file ended early.
int ReadRecords(const FileHandle& file, SpectrumDataSet& ds, const std::string& path);

}  // namespace orrimap
