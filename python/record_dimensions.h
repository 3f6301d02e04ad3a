#pragma once
// nsets and nhts as Python hands them over. A spectrum file does not record how many data sets
// it holds nor how many heights each has, so nothing can stand in for them: both must be given.
#include <pybind11/pybind11.h>

namespace orrimap::python {

struct RecordDimensions {
  int nsets = 0;
  int nhts = 0;
};

// Raises TypeError naming both arguments when either is None (not given), or when one is not a
// whole number (an int, a numpy integer: what operator.index takes). A number outside the range
// of an int becomes the nearest one, which the load refuses as out of range.
RecordDimensions RequiredDimensions(const pybind11::object& nsets, const pybind11::object& nhts);

}  // namespace orrimap::python
