#pragma once
// A loaded data set as a NetCDF-4 file, for Python (xarray, netCDF4) and the NetCDF tools: the
// data set's schema (schema/dataset_schema.h: its dimensions, variables with their attributes,
// and global attributes) written as it stands, every variable's values in full.
#include <stdexcept>
#include <string>

#include "schema/dataset_schema.h"
#include "schema/provenance.h"

namespace orrimap {

class SpectrumDataSet;

// What the NetCDF library refused, with its reason.
class NetcdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates (or replaces) the file `path` and writes the loaded data set `ds` into it, its
// moments computed with `settings`. The NetCDF library is not thread-safe: calls from several
// threads take their turn. Throws NetcdfError naming `path` when the library fails; what it
// left under `path` is the caller's to remove.
void WriteNetcdf(const SpectrumDataSet& ds, const std::string& path, const Provenance& provenance,
                 const schema::SchemaSettings& settings = {});
// The same of a data set whose moments are there already, `content`'s. Throws
// std::invalid_argument, before `path` is made, unless they were computed with settings.moments:
// the file's attributes say how its moments were computed.
void WriteNetcdf(const schema::DataSetContent& content, const std::string& path, const Provenance& provenance,
                 const schema::SchemaSettings& settings = {});

}  // namespace orrimap
