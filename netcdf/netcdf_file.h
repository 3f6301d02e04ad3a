#pragma once
// A loaded data set as a NetCDF-4 file, for Python (xarray, netCDF4) and the NetCDF tools:
//   dimensions  set (NSets), height (NHts), point (256)
//   spectrum(set, height, point)  32-bit floats, the loaded values bit for bit
//   set, height                   coordinates 1..NSets and 1..NHts
//   point                         the map's frequency coordinate of each point, -127 .. 128
// Global attributes: the CF ones (Conventions, title, history, source) and what the load
// found (source_file, NSETS, NHTS, minimum, maximum, second_lowest; the last only when the
// data set has a second-lowest value).
#include <stdexcept>
#include <string>

namespace orrimap {

class SpectrumDataSet;

// What the NetCDF library refused, with its reason.
class NetcdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Who wrote the file and when, for the history and source attributes.
struct NetcdfProvenance {
  std::string program;  // "orrimap-cli 1.02"
  std::string time;     // "2026-12-16T08:30:00Z"
};

// Creates (or replaces) the file `path` and writes the loaded data set `ds` into it. The NetCDF
// library is not thread-safe: calls from several threads take their turn. Throws NetcdfError
// naming `path` when the library fails; what it left under `path` is the caller's to remove.
void WriteNetcdf(const SpectrumDataSet& ds, const std::string& path, const NetcdfProvenance& provenance);

// The present moment as the history attribute gives it, in UTC ("2026-12-16T08:30:00Z").
std::string UtcTimestamp();

}  // namespace orrimap
