/*
 * Converts file names between Python objects and bytes with Python's own os functions.
 */
#include "python/path_argument.h"

namespace orrimap::python {

std::string PathArgument(const pybind11::object& path) {
  const pybind11::bytes encoded = pybind11::module_::import("os").attr("fsencode")(path);
  std::string name = encoded;
  // The string keeps the full length of the bytes, so find sees past a NUL.
  if (name.find('\0') != std::string::npos) throw pybind11::value_error("embedded null byte");
  return name;
}

pybind11::str PathText(const std::string& path) {
  return pybind11::module_::import("os").attr("fsdecode")(pybind11::bytes(path));
}

}  // namespace orrimap::python
