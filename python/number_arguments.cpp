/*
 * Converts single Python objects to C++ numbers and switches through Python's number protocols,
 * with errors that name the argument.
 */
#include "python/number_arguments.h"

#include <climits>
#include <string>

namespace py = pybind11;

namespace orrimap::python {
namespace {

std::string TypeName(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

}  // namespace

int WholeNumberArgument(const py::object& value, const char* name) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) {
    // PyNumber_Index has left its own Python error set; it is cleared so that only the one naming
    // the argument is raised.
    PyErr_Clear();
    throw py::type_error(std::string(name) + " must be a whole number, not " + TypeName(value));
  }
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  // On overflow the call returns -1 and tells the sign in `overflow`, so v alone could not tell
  // 10**30 from -1.
  if (overflow > 0 || v > INT_MAX) return INT_MAX;
  if (overflow < 0 || v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double NumberArgument(const py::object& value, const char* name) {
  // float() would take a text too ("2.5"); a number is what has __float__ or __index__.
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
      !(py::hasattr(value, "__float__") || py::hasattr(value, "__index__")))
    throw py::type_error(std::string(name) + " must be a number, not " + TypeName(value));
  const double v = PyFloat_AsDouble(value.ptr());
  // -1.0 is also a valid number; the pending Python error tells a failure from it.
  if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return v;
}

bool SwitchArgument(const py::object& value, const char* name) {
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>();
  // numpy's bool is no subclass of Python's, so it needs its own test; the number 1 passes
  // neither.
  if (py::isinstance(value, py::module_::import("numpy").attr("bool_"))) return py::bool_(value);
  throw py::type_error(std::string(name) + " must be True or False, not " + TypeName(value));
}

std::string ShownValue(const py::handle& value) { return py::repr(value).cast<std::string>(); }

}  // namespace orrimap::python
