#pragma once
// The NetCDF C library's calls for writing a schema's file, each checked: a refusal throws
// NetcdfError naming the file. Not thread-safe, as the library is not: whoever calls holds
// LibraryTurn() for as long as a file is open.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "netcdf/netcdf_file.h"
#include "schema/dataset_schema.h"

namespace orrimap {

// The values `v` writes at once: one step of a variable on an unlimited dimension (1 there), else
// all of them.
std::vector<std::size_t> BlockOf(const schema::Variable& v, const schema::DataSetSchema& description);
// The values of `v` for `content`, checked to be of its type and to fill `block`.
schema::Values CheckedValues(const schema::Variable& v, const std::vector<std::size_t>& block,
                             const schema::DataSetContent& content);

// The one lock of every call into the NetCDF library.
std::mutex& LibraryTurn();

class NetcdfWriter {
 public:
  // Creates (or replaces) `path` as a NetCDF-4 file.
  explicit NetcdfWriter(std::string path);
  ~NetcdfWriter();  // closes the file if still open, unchecked
  NetcdfWriter(const NetcdfWriter&) = delete;
  NetcdfWriter& operator=(const NetcdfWriter&) = delete;

  void Check(int status, const char* what) const;
  // Every dimension of `schema`, an unlimited one as such.
  void DefineDimensions(const schema::DataSetSchema& schema);
  // Defines `v` with its attributes and returns its id. Without a fill value every value is
  // written, so the library's fill is turned off: no written value can be read as missing.
  int Define(const schema::Variable& v);
  // Chunks of `sizes` (one per dimension), compressed by shuffle and deflate at `level` (0: not
  // compressed).
  // The variable's chunk cache holds `cacheBytes`: a chunk written in one piece needs none kept.
  void Chunk(int var, const std::vector<std::size_t>& sizes, int level, std::size_t cacheBytes);
  // The variable's numbers stored little-endian, whatever the machine's order.
  void LittleEndian(int var);
  void Put(int var, const schema::Attribute& a);  // var -1: a global attribute
  void EndDefinitions();
  // Writes `values` into the block of `count` values per dimension from `start`.
  void Write(int var, const schema::Values& values, const std::vector<std::size_t>& start,
             const std::vector<std::size_t>& count);
  void Close();  // checked

 private:
  std::string path_;
  int ncid_ = -1;
};

}  // namespace orrimap
