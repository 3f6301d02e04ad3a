#include "python/record_dimensions.h"

#include <climits>
#include <string>

namespace py = pybind11;

namespace orrimap::python {
namespace {

int WholeNumber(const py::object& value, const char* name) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) {
    PyErr_Clear();
    throw py::type_error(std::string(name) + " must be a whole number, not " +
                         py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
  }
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (overflow > 0 || v > INT_MAX) return INT_MAX;
  if (overflow < 0 || v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

RecordDimensions RequiredDimensions(const py::object& nsets, const py::object& nhts) {
  if (nsets.is_none() || nhts.is_none()) {
    const char* missing = nsets.is_none() && nhts.is_none() ? "neither is given"
                          : nsets.is_none()                 ? "nsets is not given"
                                                            : "nhts is not given";
    throw py::type_error(std::string("nsets and nhts, the data sets and the heights of each, are needed (") +
                         missing + "): a spectrum file does not record its dimensions");
  }
  return RecordDimensions{WholeNumber(nsets, "nsets"), WholeNumber(nhts, "nhts")};
}

}  // namespace orrimap::python
