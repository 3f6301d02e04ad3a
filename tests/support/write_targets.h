#pragma once
// Places a write must cope with, built by the tests: a disk that is full, a FIFO, a socket, a
// working folder deeper than PATH_MAX; and the names a folder holds, to see that no temporary
// file was left behind.
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

namespace orrimap::test_support {

// A folder where writing fails for want of room. As root, a 64 KiB tmpfs mounted on a fresh
// folder and, once Fill() is called, filled to its last byte (ENOSPC). Where mounting is not
// allowed, a folder of the system's temporary folder and, from Fill() on, a file-size limit of 0
// bytes on this process and the programs it starts, with SIGXFSZ ignored (EFBIG). Both are
// undone when the object goes.
class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Takes the rest of the room: files written before stay as they are.
  void Fill();
  // The error a write then fails with: ENOSPC on the tmpfs, EFBIG under the limit.
  int Error() const { return mounted_ ? ENOSPC : EFBIG; }
  // "tmpfs of 64 KiB" or "file-size limit": for the test's trace.
  const char* How() const { return mounted_ ? "tmpfs of 64 KiB" : "file-size limit"; }
  // The names in the folder but the one Fill() takes the room with.
  std::set<std::string> Entries() const;

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  bool limited_ = false;
  unsigned long long savedLimit_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// Makes the current folder one whose absolute name is longer than 4096 bytes (PATH_MAX), built
// inside `base` a step at a time; the former current folder comes back when the object goes,
// and the deep folders are removed.
class DeepWorkingFolder {
 public:
  explicit DeepWorkingFolder(const std::filesystem::path& base);
  ~DeepWorkingFolder();
  DeepWorkingFolder(const DeepWorkingFolder&) = delete;
  DeepWorkingFolder& operator=(const DeepWorkingFolder&) = delete;
  // How many bytes the current folder's absolute name has.
  std::size_t Depth() const { return depth_; }

 private:
  int savedCwd_ = -1;
  int levels_ = 0;
  std::size_t depth_ = 0;
};

// A FIFO and a listening local socket of that name; throw std::system_error when they cannot
// be made. The socket's descriptor is returned; the caller closes it.
void MakeFifo(const std::filesystem::path& path);
int MakeSocket(const std::filesystem::path& path);

// The names in a folder (not its subfolders), as bytes.
std::set<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace orrimap::test_support
