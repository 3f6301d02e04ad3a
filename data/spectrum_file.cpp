/*
 * Judges the size of a spectrum file, opens it and brings its bytes into memory. The layout
 * functions are plain arithmetic on a size; the others call the platform layer and turn its error
 * codes into std::system_error naming the path. OpenShared yields the handle that FileSize,
 * ReadBlock and ReadRecords work on.
 */
#include "data/spectrum_file.h"

#include <array>
#include <cerrno>
#include <span>
#include <system_error>

#include "base/platform.h"
#include "data/spectrum_dataset.h"

namespace orrimap {

namespace {

std::system_error SystemError(int error, const char* what, const std::string& path) {
  return std::system_error(error, std::generic_category(), std::string(what) + " \"" + path + "\"");
}

}  // namespace

std::optional<FileLayout> LayoutOfSize(std::uint64_t size) {
  const std::uint64_t rest = size % kRecordBytes;
  // 2176 bytes leave 128 over, so two records and a header; 2100 leave 52 and are refused. Size 0
  // passes as zero records.
  if (rest != 0 && rest != kHeaderBytes) return std::nullopt;
  return FileLayout{size / kRecordBytes, rest == kHeaderBytes};
}

bool HoldsRecords(std::uint64_t size, std::uint64_t count) {
  const std::optional<FileLayout> layout = LayoutOfSize(size);
  return layout && layout->records >= count;
}

void FileHandle::Close() {
  if (fd_ >= 0) platform::Close(fd_);  // read-only: nothing can be lost by a failing close
  // Makes a second Close do nothing.
  fd_ = -1;
}

bool FileExists(const std::string& path) {
  platform::FileFacts facts;
  if (const int error = platform::Examine(path, facts))
    throw SystemError(error, "Cannot examine the spectrum file", path);
  // A folder counts as no file.
  return facts.kind != platform::FileKind::Missing && facts.kind != platform::FileKind::Folder;
}

FileHandle OpenShared(const std::string& path) {
  int fd = -1;
  if (const int error = platform::OpenForReading(path, fd))
    throw SystemError(error, "Cannot open the spectrum file", path);
  return FileHandle(fd);
}

std::uint64_t FileSize(const FileHandle& file, const std::string& path) {
  platform::FileFacts facts;
  if (const int error = platform::ExamineOpen(file.fd(), facts))
    throw SystemError(error, "Cannot take the size of the spectrum file", path);
  return facts.size;
}

std::size_t ReadBlock(const FileHandle& file, void* target, std::size_t size, const std::string& path) {
  auto* out = static_cast<unsigned char*>(target);
  std::size_t got = 0;
  // One read may bring fewer bytes than asked for. The result falls short of size only at the end
  // of the file, so callers must compare the two.
  while (got < size) {
    int error = 0;
    const long long n = platform::ReadSome(file.fd(), out + got, size - got, error);
    if (n < 0) throw SystemError(error, "Cannot read the spectrum file", path);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

int ReadRecords(const FileHandle& file, SpectrumDataSet& ds, const std::string& path) {
  std::array<platform::Segment, kMaxRecords> segments;
  const int count = ds.NRec;
  // Segments follow record order, as the file does. The array has kMaxRecords places, a limit
  // AllocateRecords enforces on NRec.
  for (int r = 1; r <= count; ++r)
    segments[static_cast<std::size_t>(r - 1)] = {ds.Record(r).data(), kRecordBytes};
  int error = 0;
  const int filled =
      platform::ReadSegments(file.fd(), std::span(segments).first(static_cast<std::size_t>(count)), error);
  if (filled < 0) throw SystemError(error, "Cannot read the spectrum file", path);
  return filled;
}

}  // namespace orrimap
