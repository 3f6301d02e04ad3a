#pragma once
// Chunks written into a NetCDF-4 file's variables as they are stored, compressed already: the
// file opened a second time through HDF5, beneath the NetCDF library, which keeps it open. Only
// with the library's turn held (LibraryTurn), as HDF5 is not thread-safe either.
#include <cstdint>
#include <string>
#include <vector>

namespace orrimap {

class DirectChunks {
 public:
  // Opens `path`, which the NetCDF library has created and ended the definitions of.
  explicit DirectChunks(const std::string& path);
  ~DirectChunks();
  DirectChunks(const DirectChunks&) = delete;
  DirectChunks& operator=(const DirectChunks&) = delete;

  // The variable `name`, for Write; its id here.
  int Open(const std::string& name);
  // Grows variable `var` (an id of Open) to `extent` values per dimension and stores `bytes` as
  // its chunk at `offset` (every filter applied). Throws NetcdfError naming the file.
  void Write(int var, const std::vector<std::uint64_t>& extent, const std::vector<std::uint64_t>& offset,
             const std::vector<unsigned char>& bytes);
  // Closes what was opened here (the NetCDF library's own access stays). Checked.
  void Close();

 private:
  void Check(bool ok, const char* what) const;
  std::string path_;
  std::int64_t file_ = -1;
  std::vector<std::int64_t> datasets_;
};

}  // namespace orrimap
