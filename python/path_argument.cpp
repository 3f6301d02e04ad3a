/*
 * Calls Python's os.fsencode, so the caller must hold the interpreter's lock.
 */
#include "python/path_argument.h"

namespace orrimap::python {

std::string PathArgument(const pybind11::object& path) {
  const pybind11::bytes encoded = pybind11::module_::import("os").attr("fsencode")(path);
  return encoded;
}

}  // namespace orrimap::python
