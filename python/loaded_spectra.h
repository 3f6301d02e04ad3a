#pragma once
// orrimap.load: a spectrum file loaded as the viewer's Load/Disp loads it, its values and what
// the load found, for Python.
#include <pybind11/pybind11.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/spectrum_dataset.h"

namespace orrimap::python {

// A file the viewer refuses, with the viewer's message on one line ("Error: Unexpected file
// size."); orrimap.LoadError in Python.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A loaded data set, shared with the numpy arrays that look into its records.
struct LoadedSpectra {
  std::shared_ptr<const SpectrumDataSet> dataSet;
};

// Allocates NSets x NHts records and loads them from `path` (bytes; a relative name from the
// current folder). A refusal (dimensions, file size, too few records, a NaN, ...) throws
// LoadError; a failure of the operating system throws std::system_error. The warnings of
// negative values are not shown: the data set counts them. Needs no Python (the caller may have
// let go of the interpreter).
LoadedSpectra LoadSpectra(const std::string& path, int nsets, int nhts);

// orrimap.load, orrimap.LoadError and the class of what load returns.
void BindLoad(pybind11::module_& m);

}  // namespace orrimap::python
