#pragma once
// orrimap.moments: the spectral moments of every record, the numbers orrimap-cli moments prints,
// as numpy arrays.
#include <pybind11/pybind11.h>

#include "moments/spectral_moments.h"

namespace orrimap::python {

// The settings as orrimap-cli takes them (averages and min_width 1 or more, point_step finite and
// above 0); outside these a ValueError.
MomentOptions CheckedMomentOptions(int averages, int minWidth, double pointStep);

void BindMoments(pybind11::module_& m);

}  // namespace orrimap::python
