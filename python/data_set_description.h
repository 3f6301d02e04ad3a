#pragma once
// The data set's one description (schema/dataset_schema.h), the one the NetCDF file of
// orrimap-cli convert is written from, handed to Python for the xarray backend: its dimensions,
// its variables with their types and attributes, its global attributes, and the variables'
// values when asked for.
#include <pybind11/pybind11.h>

namespace orrimap::python {

// _orrimap.describe(path, nsets, nhts, settings, point_unit, time): loads the file (a refusal
// raises LoadError; nsets and nhts as RequiredDimensions takes them) and returns a dict:
// "dimensions" {name: length}, "variables" [{"name", "dtype", "dimensions", "attributes",
// "values", "moment"}] in the description's order (values: an array for the coordinates, None
// for the others; moment: one of the moments of the records), "attributes" {name: value} (text as
// str, one number as a numpy scalar of its type, more as an array). `settings` is a dict of the
// moments' settings under their Python names (python/moment_arguments.h; those not in it keep
// their defaults), checked before the file is read. Computes no moments: the coordinates do not
// need them. Before the description's own, the file's time by `time` (FileTimeRule): a
// coordinate on a dimension `time` of one step, datetime64[ns] in UTC, so that xarray sets files
// along it and sorts them by it.
// _orrimap.variable_values(path, nsets, nhts, settings, point_unit, names): loads the file again
// and returns {name: values} for those variables, each shaped by its dimensions; the moments are
// computed once, and only when one of them is asked for.
// _orrimap.moment_values(path, nsets, nhts, settings, point_unit): the same for every moment
// variable (the peaks' among them): one load, one computation of the moments.
void BindDataSetDescription(pybind11::module_& m);

}  // namespace orrimap::python
