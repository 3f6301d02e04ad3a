/*
 * Opens a NetCDF file read-only and keeps its id for as long as the reader lives. Queries by
 * variable name first turn the name into an id through Var, while attribute queries take a
 * variable id that defaults to NC_GLOBAL, the file's own attributes. The typed reads compare the
 * stored type with the one NetcdfTypeOf gives for T. Problems are reported through EXPECT_EQ,
 * which records a test failure but lets the call return, so callers can still receive fallback
 * values such as -1, 0 or an empty vector.
 */
#pragma once
// A NetCDF file opened for reading in a test; every call's status is checked, and values and
// attributes are read only in the type they are stored in.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace orrimap::test_support {

// The NetCDF type of the values a C++ type holds.
template <class T>
constexpr nc_type NetcdfTypeOf() {
  if constexpr (std::is_same_v<T, std::uint16_t>) {
    return NC_USHORT;
  } else if constexpr (std::is_same_v<T, int>) {
    return NC_INT;
  } else if constexpr (std::is_same_v<T, float>) {
    return NC_FLOAT;
  } else {
    // Any other T stops compilation here, so a new value type needs its own branch above.
    static_assert(std::is_same_v<T, double>);
    return NC_DOUBLE;
  }
}

class NetcdfReader {
 public:
  explicit NetcdfReader(const std::string& path) {
    EXPECT_EQ(nc_open(path.c_str(), NC_NOWRITE, &id_), NC_NOERR);
  }
  // The status is dropped, so closing after a failed open adds no second test failure.
  ~NetcdfReader() { nc_close(id_); }
  // The destructor closes id_, so a copy would close the same file twice.
  NetcdfReader(const NetcdfReader&) = delete;
  NetcdfReader& operator=(const NetcdfReader&) = delete;

  int Var(const char* name) const {
    int var = -1;
    EXPECT_EQ(nc_inq_varid(id_, name, &var), NC_NOERR) << name;
    return var;
  }
  nc_type VarType(const char* name) const {
    nc_type type = NC_NAT;
    EXPECT_EQ(nc_inq_vartype(id_, Var(name), &type), NC_NOERR) << name;
    return type;
  }
  std::size_t Dim(const char* name) const {
    int dim = -1;
    std::size_t length = 0;
    EXPECT_EQ(nc_inq_dimid(id_, name, &dim), NC_NOERR) << name;
    EXPECT_EQ(nc_inq_dimlen(id_, dim, &length), NC_NOERR) << name;
    return length;
  }
  // Unlike Dim, an unknown name is no test failure here and gives -1. The ids compare directly
  // with those from DimsOf.
  int DimId(const char* name) const {
    int dim = -1;
    nc_inq_dimid(id_, name, &dim);
    return dim;
  }
  std::vector<int> DimsOf(const char* name) const {
    int count = 0;
    const int var = Var(name);
    EXPECT_EQ(nc_inq_varndims(id_, var, &count), NC_NOERR);
    // Sized from the dimension count first, because nc_inq_vardimid writes one id per dimension; a
    // scalar variable gives an empty vector.
    std::vector<int> dims(static_cast<std::size_t>(count));
    EXPECT_EQ(nc_inq_vardimid(id_, var, dims.data()), NC_NOERR);
    return dims;
  }
  // The `count` values of variable `name`, which must be stored as T.
  template <class T>
  std::vector<T> Values(const char* name, std::size_t count) const {
    // nc_get_var copies the whole variable whatever `count` says, so `count` must be the product
    // of its dimension lengths: 12 for a 3 by 4 variable.
    std::vector<T> values(count);
    EXPECT_EQ(VarType(name), NetcdfTypeOf<T>()) << name;
    EXPECT_EQ(nc_get_var(id_, Var(name), values.data()), NC_NOERR) << name;
    return values;
  }
  std::vector<float> Floats(const char* name, std::size_t count) const { return Values<float>(name, count); }
  // The `count` texts of a string variable.
  std::vector<std::string> Strings(const char* name, std::size_t count) const {
    std::vector<char*> texts(count, nullptr);
    EXPECT_EQ(VarType(name), NC_STRING) << name;
    EXPECT_EQ(nc_get_var_string(id_, Var(name), texts.data()), NC_NOERR) << name;
    std::vector<std::string> result;
    for (char* t : texts) result.push_back(t ? t : "<null>");
    // The library allocated each text, so they are released here, once result holds its own
    // copies.
    nc_free_string(count, texts.data());
    return result;
  }
  // How a variable is stored: its chunk sizes (empty when not chunked).
  std::vector<std::size_t> ChunkSizes(const char* name) const {
    const int var = Var(name);
    // One chunk size per dimension, the room nc_inq_var_chunking needs.
    std::vector<std::size_t> sizes(DimsOf(name).size());
    int storage = -1;
    EXPECT_EQ(nc_inq_var_chunking(id_, var, &storage, sizes.data()), NC_NOERR) << name;
    return storage == NC_CHUNKED ? sizes : std::vector<std::size_t>{};
  }
  // A default-constructed value stands for storage with neither shuffle nor deflate, and the
  // defaulted == lets a test compare all three settings at once.
  struct Compression {
    int shuffle = 0;
    int deflate = 0;
    int level = 0;
    bool operator==(const Compression&) const = default;
  };
  Compression CompressionOf(const char* name) const {
    Compression c;
    EXPECT_EQ(nc_inq_var_deflate(id_, Var(name), &c.shuffle, &c.deflate, &c.level), NC_NOERR) << name;
    return c;
  }
  bool HasVariable(const char* name) const {
    int var = -1;
    return nc_inq_varid(id_, name, &var) == NC_NOERR;
  }
  std::vector<int> Ints(const char* name, std::size_t count) const { return Values<int>(name, count); }

  bool HasAttribute(const char* name, int var = NC_GLOBAL) const {
    return nc_inq_attid(id_, var, name, nullptr) == NC_NOERR;
  }
  // A text attribute, or "<none>".
  std::string Text(const char* name, int var = NC_GLOBAL) const {
    std::size_t length = 0;
    if (nc_inq_attlen(id_, var, name, &length) != NC_NOERR) return "<none>";
    // The length counts the stored characters, so a terminating NUL written as part of the
    // attribute stays in the result.
    std::string text(length, '\0');
    EXPECT_EQ(nc_get_att_text(id_, var, name, text.data()), NC_NOERR);
    return text;
  }
  // The numbers of an attribute, which must be stored as T; empty when there is none.
  template <class T>
  std::vector<T> Attribute(const char* name, int var = NC_GLOBAL) const {
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (nc_inq_att(id_, var, name, &type, &length) != NC_NOERR) return {};
    EXPECT_EQ(type, NetcdfTypeOf<T>()) << name;
    // EXPECT_EQ does not stop the call, and nc_get_att writes elements of the stored type: doubles
    // read into a vector of floats would run past its end.
    if (type != NetcdfTypeOf<T>()) return {};
    std::vector<T> values(length);
    EXPECT_EQ(nc_get_att(id_, var, name, values.data()), NC_NOERR) << name;
    return values;
  }
  float Float(const char* name) const { return One<float>(name); }
  int Int(const char* name) const { return One<int>(name); }
  int Format() const {
    int format = 0;
    EXPECT_EQ(nc_inq_format(id_, &format), NC_NOERR);
    return format;
  }

 private:
  template <class T>
  T One(const char* name) const {
    const std::vector<T> values = Attribute<T>(name);
    EXPECT_EQ(values.size(), 1u) << name;
    // A missing or wrongly typed attribute arrives empty and gives zero after the failure above;
    // one holding {3, 5} also fails the test but returns 3.
    return values.empty() ? T{} : values.front();
  }
  int id_ = -1;
};

}  // namespace orrimap::test_support
