/*
 * Writes a data set's schema through the NetCDF C library in this order: dimensions, variables
 * with their attributes, global attributes, the end of the definitions, then the values variable
 * by variable. The description says what to define, and the content supplies the numbers. A small
 * writer object holds the open file and turns a failed status into a NetcdfError, except when its
 * destructor closes the file after an earlier failure. A mutex shared by all calls is held from
 * before the file is created until after it is closed.
 */
#include "netcdf/netcdf_file.h"

#include <netcdf.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/spectrum_dataset.h"

namespace orrimap {
namespace {

using schema::Attribute;
using schema::Numbers;
using schema::ValueType;
using schema::Variable;

std::mutex libraryTurn;

nc_type NetcdfType(ValueType type) {
  switch (type) {
    case ValueType::kUInt8:
      return NC_UBYTE;
    case ValueType::kInt32:
      return NC_INT;
    case ValueType::kFloat32:
      return NC_FLOAT;
    case ValueType::kFloat64:
      return NC_DOUBLE;
  }
  throw std::logic_error("a value type without a NetCDF type");
}

// Owns one open NetCDF file and cannot be copied, since two owners would close the same id twice.
// Close is the normal end and reports a failure; the destructor closes what an exception left open
// and ignores the status, because it must not throw.
class NetcdfWriter {
 public:
  explicit NetcdfWriter(std::string path) : path_(std::move(path)) {
    Check(nc_create(path_.c_str(), NC_CLOBBER | NC_NETCDF4, &ncid_), "create");
  }
  ~NetcdfWriter() {
    if (ncid_ >= 0) nc_close(ncid_);
  }
  NetcdfWriter(const NetcdfWriter&) = delete;
  NetcdfWriter& operator=(const NetcdfWriter&) = delete;

  void Check(int status, const char* what) const {
    if (status != NC_NOERR)
      throw NetcdfError("Cannot write \"" + path_ + "\": " + what + ": " + nc_strerror(status));
  }
  int Dimension(const std::string& name, std::size_t length) {
    int id;
    Check(nc_def_dim(ncid_, name.c_str(), length, &id), "define a dimension");
    return id;
  }
  // Looks the id up by name, so Dimension must have run for `name` first.
  int DimensionId(const std::string& name) const {
    int id;
    Check(nc_inq_dimid(ncid_, name.c_str(), &id), "define a variable");
    return id;
  }
  // Defines `v` with its attributes. Without a fill value every value is written, so the
  // library's fill is turned off: no written value can be read as missing.
  int Define(const Variable& v) {
    std::vector<int> dims;
    // The schema's order is kept, slowest varying dimension first; an empty list defines a scalar.
    for (const std::string& d : v.dimensions) dims.push_back(DimensionId(d));
    int id;
    Check(nc_def_var(ncid_, v.name.c_str(), NetcdfType(v.type), static_cast<int>(dims.size()), dims.data(),
                     &id),
          "define a variable");
    for (const Attribute& a : v.attributes) Put(id, a);
    if (!v.FindAttribute("_FillValue"))
      Check(nc_def_var_fill(ncid_, id, NC_NOFILL, nullptr), "define a variable");
    return id;
  }
  void Put(int var, const Attribute& a) {
    const char* name = a.name.c_str();
    const int status = std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            return nc_put_att_text(ncid_, var, name, value.size(), value.c_str());
          } else {
            // The inner visit picks the PutNumbers overload by element type, so the attribute is
            // stored in the type it has in memory.
            return std::visit([&](const auto& numbers) { return PutNumbers(var, name, numbers); }, value);
          }
        },
        a.value);
    Check(status, "write an attribute");
  }
  // The library gets a bare pointer: `values` must hold as many numbers as the variable's
  // dimensions multiply to, which WriteNetcdf checks before the call.
  void Write(int var, const Numbers& values) {
    const int status = std::visit(
        [&](const auto& v) {
          using T = typename std::decay_t<decltype(v)>::value_type;
          if constexpr (std::is_same_v<T, std::uint8_t>) {
            return nc_put_var_uchar(ncid_, var, v.data());
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return nc_put_var_int(ncid_, var, v.data());
          } else if constexpr (std::is_same_v<T, float>) {
            return nc_put_var_float(ncid_, var, v.data());
          } else {
            static_assert(std::is_same_v<T, double>);
            return nc_put_var_double(ncid_, var, v.data());
          }
        },
        values);
    Check(status, "write a variable");
  }
  int Id() const { return ncid_; }
  void Close() {
    const int status = nc_close(ncid_);
    // Cleared before the check: if that throws, the destructor must not close the id again.
    ncid_ = -1;
    Check(status, "close");
  }

 private:
  int PutNumbers(int var, const char* name, const std::vector<std::uint8_t>& v) {
    return nc_put_att_uchar(ncid_, var, name, NC_UBYTE, v.size(), v.data());
  }
  int PutNumbers(int var, const char* name, const std::vector<std::int32_t>& v) {
    return nc_put_att_int(ncid_, var, name, NC_INT, v.size(), v.data());
  }
  int PutNumbers(int var, const char* name, const std::vector<float>& v) {
    return nc_put_att_float(ncid_, var, name, NC_FLOAT, v.size(), v.data());
  }
  int PutNumbers(int var, const char* name, const std::vector<double>& v) {
    return nc_put_att_double(ncid_, var, name, NC_DOUBLE, v.size(), v.data());
  }

  std::string path_;
  int ncid_ = -1;
};

}  // namespace

void WriteNetcdf(const SpectrumDataSet& ds, const std::string& path, const Provenance& provenance,
                 const schema::SchemaSettings& settings) {
  // The description and the content are made before the file is created, so an exception from
  // either leaves a file already at `path` as it was.
  const schema::DataSetSchema description = schema::DescribeDataSet(ds, provenance, settings);
  const schema::DataSetContent content(ds, settings.moments);
  // Declared before `nc` and so destroyed after it: the close in the writer's destructor still
  // runs under the lock.
  const std::lock_guard turn(libraryTurn);
  NetcdfWriter nc(path);
  for (const schema::Dimension& d : description.dimensions) nc.Dimension(d.name, d.length);
  std::vector<int> ids;
  for (const Variable& v : description.variables) ids.push_back(nc.Define(v));
  for (const Attribute& a : description.attributes) nc.Put(NC_GLOBAL, a);
  nc.Check(nc_enddef(nc.Id()), "end the definitions");
  // One variable's values at a time: the largest, the spectra, is the only copy held.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const Variable& v = description.variables[i];
    const Numbers values = v.values(content);
    // The library reads as many values as the dimensions hold, whatever the vector's size.
    std::size_t count = 1;
    // Dimensions of 15, 15 and 256 give 57600 values; a variable without dimensions keeps the 1 of
    // a scalar. The lookup finds each name, because Define has already resolved it in the file.
    for (const std::string& d : v.dimensions) count *= description.FindDimension(d)->length;
    // The type is compared too, since Write chooses the library call by the vector's type and the
    // library would convert a mismatch silently.
    if (schema::TypeOf(values) != v.type ||
        std::visit([](const auto& n) { return n.size(); }, values) != count)
      throw std::logic_error("the values of " + v.name + " do not fit its type and dimensions");
    nc.Write(ids[i], values);
  }
  // Closing can still fail while data is flushed, so it is done here, where the failure can be
  // thrown.
  nc.Close();
}

}  // namespace orrimap
