#pragma once
// Data sets of realistic size and spread for benchmarks: synthetic spectra, loaded.
#include "data/spectrum_dataset.h"
#include "data/synthetic_spectrum.h"

namespace orrimap::test_support {

// A data set of options.nsets x options.nhts records (at most 900) loaded from the synthetic
// spectrum file of `options` as Load/Disp loads it: records, minimum, maximum and second-lowest
// value. The file is gone afterwards. Throws std::runtime_error when the allocation or the load
// fails.
SpectrumDataSet LoadedSyntheticDataSet(const SynthOptions& options);

}  // namespace orrimap::test_support
