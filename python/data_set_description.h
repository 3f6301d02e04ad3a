#pragma once
// The data set's one description (schema/dataset_schema.h), the one the NetCDF file of
// orrimap-cli convert is written from, handed to Python for the xarray backend: its dimensions,
// its variables with their types and attributes, its global attributes, and each variable's
// values when asked for.
#include <pybind11/pybind11.h>

namespace orrimap::python {

// _orrimap.describe(path, nsets, nhts, averages, min_width, point_step, point_unit): loads the
// file (a refusal raises LoadError) and returns a dict: "dimensions" {name: length}, "variables"
// [{"name", "dtype", "dimensions", "attributes", "values", "moment"}] in the description's order
// (values: an array for the coordinates, None for the others; moment: one of the moments of the
// records), "attributes" {name: value} (text as str,
// one number as a numpy scalar of its type, more as an array).
// _orrimap.variable_values(path, nsets, nhts, averages, min_width, point_step, point_unit,
// name): loads the file again and returns that variable's values, shaped by its dimensions.
void BindDataSetDescription(pybind11::module_& m);

}  // namespace orrimap::python
