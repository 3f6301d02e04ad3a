// The compiled part of the Python package orrimap (orrimap._orrimap); orrimap/__init__.py
// gives its names.
#include <pybind11/pybind11.h>

#include "python/campaign_files.h"
#include "python/data_set_description.h"
#include "python/loaded_spectra.h"
#include "python/moment_arguments.h"
#include "python/spectral_moments_binding.h"

PYBIND11_MODULE(_orrimap, m) {
  m.doc() = "Spectrum files of the ORRIMAP viewer: load, spectral moments";
  m.attr("__version__") = ORRIMAP_VERSION;
  orrimap::python::BindLoad(m);
  orrimap::python::BindMoments(m);
  orrimap::python::BindMomentSettings(m);
  orrimap::python::BindDataSetDescription(m);
  orrimap::python::BindCampaignFiles(m);
}
