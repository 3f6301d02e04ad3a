/*
 * Holds a second HDF5 handle on the file and one dataset handle per opened variable, whose place
 * in datasets_ is the id that Write takes. Write grows the dataset and then stores the finished
 * bytes past HDF5's filters. Close reports failures; the destructor only releases what Close has
 * not.
 */
#include "netcdf/direct_chunks.h"

#include <hdf5.h>

#include <type_traits>

#include "netcdf/netcdf_file.h"

namespace orrimap {

static_assert(std::is_same_v<hid_t, std::int64_t>, "HDF5's ids are kept as 64-bit integers");

DirectChunks::DirectChunks(const std::string& path) : path_(path) {
  // The second open shares the library's: the same access and the same close degree.
  const hid_t access = H5Pcreate(H5P_FILE_ACCESS);
  Check(access >= 0 && H5Pset_fclose_degree(access, H5F_CLOSE_WEAK) >= 0, "open");
  file_ = H5Fopen(path.c_str(), H5F_ACC_RDWR, access);
  H5Pclose(access);
  Check(file_ >= 0, "open");
}

DirectChunks::~DirectChunks() {
  for (hid_t d : datasets_) H5Dclose(d);
  if (file_ >= 0) H5Fclose(file_);
}

void DirectChunks::Check(bool ok, const char* what) const {
  if (!ok) throw NetcdfError("Cannot write \"" + path_ + "\": " + what + " its chunks through HDF5");
}

int DirectChunks::Open(const std::string& name) {
  const hid_t d = H5Dopen2(file_, name.c_str(), H5P_DEFAULT);
  Check(d >= 0, "open a variable for");
  datasets_.push_back(d);
  return static_cast<int>(datasets_.size() - 1);
}

void DirectChunks::Write(int var, const std::vector<std::uint64_t>& extent,
                         const std::vector<std::uint64_t>& offset, const std::vector<unsigned char>& bytes) {
  const hid_t d = datasets_.at(static_cast<std::size_t>(var));
  const std::vector<hsize_t> size(extent.begin(), extent.end());
  const std::vector<hsize_t> at(offset.begin(), offset.end());
  // The extent is the full new size, not an increment, and must cover the chunk first: step 3 of
  // 64 values has extent {4, 64} and offset {3, 0}.
  Check(H5Dset_extent(d, size.data()) >= 0, "extend a variable for");
  // Filter mask 0 records that no filter was skipped, so readers undo them all.
  Check(H5Dwrite_chunk(d, H5P_DEFAULT, 0, at.data(), bytes.size(), bytes.data()) >= 0, "write");
}

void DirectChunks::Close() {
  bool ok = true;
  // H5Dclose stands before && so that every handle is closed even after one has failed.
  for (hid_t d : datasets_) ok = H5Dclose(d) >= 0 && ok;
  datasets_.clear();
  ok = H5Fclose(file_) >= 0 && ok;
  // Reset before Check can throw, or the destructor would close the file again.
  file_ = -1;
  Check(ok, "close");
}

}  // namespace orrimap
