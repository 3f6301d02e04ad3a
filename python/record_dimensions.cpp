/*
 * Checks that both dimensions are given before converting either, so a missing one is reported
 * ahead of one of the wrong kind.
 */
#include "python/record_dimensions.h"

#include <string>

#include "python/number_arguments.h"

namespace py = pybind11;

namespace orrimap::python {

RecordDimensions RequiredDimensions(const py::object& nsets, const py::object& nhts) {
  if (nsets.is_none() || nhts.is_none()) {
    const char* missing = nsets.is_none() && nhts.is_none() ? "neither is given"
                          : nsets.is_none()                 ? "nsets is not given"
                                                            : "nhts is not given";
    throw py::type_error(std::string("nsets and nhts, the data sets and the heights of each, are needed (") +
                         missing + "): a spectrum file does not record its dimensions");
  }
  // Braces evaluate left to right: when both are of a wrong kind, the error names nsets.
  return RecordDimensions{WholeNumberArgument(nsets, "nsets"), WholeNumberArgument(nhts, "nhts")};
}

}  // namespace orrimap::python
