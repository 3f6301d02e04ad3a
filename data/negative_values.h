#pragma once
// How many values of a loaded data set lie below zero, counted as the load's warnings count
// them: -0.0 is not negative.
#include "data/spectrum_dataset.h"

namespace orrimap {

// Negative values in records 1..NRec; 0 when nothing is held.
int CountNegativeValues(const SpectrumDataSet& ds);

}  // namespace orrimap
