#pragma once
// orrimap.moments: the spectral moments of every record, the numbers orrimap-cli moments prints,
// as numpy arrays; with peaks=True every peak's as well, as moments --peaks prints them.
#include <pybind11/pybind11.h>

namespace orrimap::python {

void BindMoments(pybind11::module_& m);

}  // namespace orrimap::python
