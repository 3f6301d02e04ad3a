/*
 * Wraps one NetCDF-4 file id in calls whose failures become NetcdfError, from creation to closing.
 * Dimensions come before variables, since Define looks their ids up by name, and chunking, byte
 * order and attributes are set before EndDefinitions. BlockOf and CheckedValues settle the shape
 * and size of what Write is given. The writer takes no lock itself: its callers hold LibraryTurn
 * for as long as they use it.
 */
#include "netcdf/netcdf_writer.h"

#include <netcdf.h>

#include <stdexcept>
#include <type_traits>
#include <variant>

namespace orrimap {
namespace {

using schema::Attribute;
using schema::Values;
using schema::ValueType;
using schema::Variable;

nc_type NetcdfType(ValueType type) {
  switch (type) {
    case ValueType::kUInt16:
      return NC_USHORT;
    case ValueType::kInt32:
      return NC_INT;
    case ValueType::kFloat32:
      return NC_FLOAT;
    case ValueType::kFloat64:
      return NC_DOUBLE;
    case ValueType::kString:
      return NC_STRING;
  }
  throw std::logic_error("a value type without a NetCDF type");
}

// One overload per element type lets the generic lambda in Put choose the library call at compile
// time; the status goes back to Put to be checked.
int PutNumbers(int nc, int var, const char* name, const std::vector<std::uint16_t>& v) {
  return nc_put_att_ushort(nc, var, name, NC_USHORT, v.size(), v.data());
}
int PutNumbers(int nc, int var, const char* name, const std::vector<std::int32_t>& v) {
  return nc_put_att_int(nc, var, name, NC_INT, v.size(), v.data());
}
int PutNumbers(int nc, int var, const char* name, const std::vector<float>& v) {
  return nc_put_att_float(nc, var, name, NC_FLOAT, v.size(), v.data());
}
int PutNumbers(int nc, int var, const char* name, const std::vector<double>& v) {
  return nc_put_att_double(nc, var, name, NC_DOUBLE, v.size(), v.data());
}
int PutNumbers(int nc, int var, const char* name, const std::vector<std::string>& v) {
  // The pointers borrow the strings of v, which outlive the call.
  std::vector<const char*> texts;
  for (const std::string& t : v) texts.push_back(t.c_str());
  return nc_put_att_string(nc, var, name, texts.size(), texts.data());
}

}  // namespace

// The shape of one write, in the variable's dimension order: an unlimited dimension counts as 1,
// so (time, 64 points) gives {1, 64}. A variable without dimensions gives an empty block. Every
// dimension name must be in the description.
std::vector<std::size_t> BlockOf(const schema::Variable& v, const schema::DataSetSchema& description) {
  std::vector<std::size_t> count;
  for (const std::string& d : v.dimensions) {
    const schema::Dimension* dim = description.FindDimension(d);
    count.push_back(dim->unlimited ? 1 : dim->length);
  }
  return count;
}

schema::Values CheckedValues(const schema::Variable& v, const std::vector<std::size_t>& block,
                             const schema::DataSetContent& content) {
  schema::Values values = v.values(content);
  // The library reads as many values as the block holds, whatever the vector's size.
  std::size_t count = 1;
  // An empty block leaves the count at 1, the single value of a scalar; {1, 64} asks for 64.
  for (std::size_t n : block) count *= n;
  // The type is checked too, because Write picks the library call by the vector's element type,
  // not by the variable's declared one.
  if (schema::TypeOf(values) != v.type || std::visit([](const auto& n) { return n.size(); }, values) != count)
    throw std::logic_error("the values of " + v.name + " do not fit its type and dimensions");
  return values;
}

std::mutex& LibraryTurn() {
  // Made once, at the first call, even when threads race to it. It is not recursive: code that
  // holds the turn must not ask for it again.
  static std::mutex turn;
  return turn;
}

NetcdfWriter::NetcdfWriter(std::string path) : path_(std::move(path)) {
  // NC_CLOBBER empties a file already under this path, so checks that should spare it belong
  // before construction.
  Check(nc_create(path_.c_str(), NC_CLOBBER | NC_NETCDF4, &ncid_), "create");
}

NetcdfWriter::~NetcdfWriter() {
  // The status is dropped because a destructor must not throw; after Close the id is -1 and
  // nothing is done.
  if (ncid_ >= 0) nc_close(ncid_);
}

void NetcdfWriter::Check(int status, const char* what) const {
  if (status != NC_NOERR)
    throw NetcdfError("Cannot write \"" + path_ + "\": " + what + ": " + nc_strerror(status));
}

void NetcdfWriter::DefineDimensions(const schema::DataSetSchema& schema) {
  for (const schema::Dimension& d : schema.dimensions) {
    int id;
    Check(nc_def_dim(ncid_, d.name.c_str(), d.unlimited ? NC_UNLIMITED : d.length, &id),
          "define a dimension");
  }
}

int NetcdfWriter::Define(const Variable& v) {
  std::vector<int> dims;
  for (const std::string& d : v.dimensions) {
    int id;
    Check(nc_inq_dimid(ncid_, d.c_str(), &id), "define a variable");
    dims.push_back(id);
  }
  int id;
  Check(
      nc_def_var(ncid_, v.name.c_str(), NetcdfType(v.type), static_cast<int>(dims.size()), dims.data(), &id),
      "define a variable");
  for (const Attribute& a : v.attributes) Put(id, a);
  // Without a declared fill value prefilling is turned off, so values never written would be
  // undefined and callers must supply them all. Strings are left out because NetCDF-4 does not
  // accept no-fill for them.
  if (!v.FindAttribute("_FillValue") && v.type != ValueType::kString)
    Check(nc_def_var_fill(ncid_, id, NC_NOFILL, nullptr), "define a variable");
  return id;
}

void NetcdfWriter::Chunk(int var, const std::vector<std::size_t>& sizes, int level, std::size_t cacheBytes) {
  Check(nc_def_var_chunking(ncid_, var, NC_CHUNKED, sizes.data()), "define a variable's chunks");
  // The cache has 7 slots, and preemption 1.0 evicts fully written chunks first. For numbers on
  // time alone the campaign asks for 2 * 1024 * 8 = 16384 bytes.
  Check(nc_set_var_chunk_cache(ncid_, var, cacheBytes, 7, 1.0f), "define a variable's chunk cache");
  // The two ones turn on shuffle and deflate together; level 0 leaves the variable without either
  // filter.
  if (level > 0) Check(nc_def_var_deflate(ncid_, var, 1, 1, level), "define a variable's compression");
}

void NetcdfWriter::LittleEndian(int var) {
  // Chunks stored directly bypass the library's byte swapping, so the declared order must match
  // the little-endian bytes ShuffledDeflate prepares.
  Check(nc_def_var_endian(ncid_, var, NC_ENDIAN_LITTLE), "define a variable's byte order");
}

void NetcdfWriter::Put(int var, const Attribute& a) {
  // Variable ids start at 0, so callers pass -1 for the file's own attributes.
  const int id = var < 0 ? NC_GLOBAL : var;
  const char* name = a.name.c_str();
  const int status = std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // A single string becomes a character attribute, its length given without the closing
        // zero; a vector of strings goes through PutNumbers as NC_STRING.
        if constexpr (std::is_same_v<T, std::string>) {
          return nc_put_att_text(ncid_, id, name, value.size(), value.c_str());
        } else {
          return std::visit([&](const auto& numbers) { return PutNumbers(ncid_, id, name, numbers); }, value);
        }
      },
      a.value);
  Check(status, "write an attribute");
}

// DirectChunks is opened only after this call, since it finds the variables by name in the file
// itself.
void NetcdfWriter::EndDefinitions() { Check(nc_enddef(ncid_), "end the definitions"); }

// Start and count hold one entry per dimension. With start {3, 0} and count {1, 64} the fourth
// step is written, and an unlimited first dimension grows to 4 if it was shorter.
void NetcdfWriter::Write(int var, const Values& values, const std::vector<std::size_t>& start,
                         const std::vector<std::size_t>& count) {
  const std::size_t* from = start.data();
  const std::size_t* n = count.data();
  const int status = std::visit(
      [&](const auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (std::is_same_v<T, std::uint16_t>) {
          return nc_put_vara_ushort(ncid_, var, from, n, v.data());
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          return nc_put_vara_int(ncid_, var, from, n, v.data());
        } else if constexpr (std::is_same_v<T, float>) {
          return nc_put_vara_float(ncid_, var, from, n, v.data());
        } else if constexpr (std::is_same_v<T, double>) {
          return nc_put_vara_double(ncid_, var, from, n, v.data());
        } else {
          // A new alternative in Values stops the build here instead of being taken for text.
          static_assert(std::is_same_v<T, std::string>);
          std::vector<const char*> texts;
          for (const std::string& t : v) texts.push_back(t.c_str());
          return nc_put_vara_string(ncid_, var, from, n, texts.data());
        }
      },
      values);
  Check(status, "write a variable");
}

void NetcdfWriter::Close() {
  const int status = nc_close(ncid_);
  // Cleared before Check may throw, so that the destructor does not close the same id twice.
  ncid_ = -1;
  Check(status, "close");
}

}  // namespace orrimap
