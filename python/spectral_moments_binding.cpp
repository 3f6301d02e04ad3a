#include "python/spectral_moments_binding.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "data/spectrum_dataset.h"
#include "data/spectrum_record.h"
#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "moments/spectral_moments.h"
#include "python/loaded_spectra.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

using FloatValues = py::array_t<float, py::array::c_style | py::array::forcecast>;

// The quantities whose every value is a whole number that is always there: integer arrays (the
// flags unsigned 16-bit). Every other quantity is float64, NaN where orrimap-cli leaves the field
// empty (a point where there is no signal among them).
py::dtype QuantityDtype(const MomentQuantity& quantity) {
  if (quantity.type == QuantityType::kFlags) return py::dtype::of<std::uint16_t>();
  if (quantity.type == QuantityType::kCount) return py::dtype::of<std::int32_t>();
  return py::dtype::of<double>();
}

template <typename T>
void FillQuantity(const MomentQuantity& quantity, std::span<const RecordMoments> moments, void* out) {
  T* values = static_cast<T*>(out);
  for (std::size_t i = 0; i < moments.size(); ++i)
    values[i] = static_cast<T>(quantity.value(moments[i]).value_or(std::numeric_limits<double>::quiet_NaN()));
}

// The moments of `records` (a run of whole records in profiles of `nhts`), as arrays of `shape`
// under the names of the quantities given under `options`, in their order. Computed without the
// interpreter's lock: other Python threads run meanwhile.
py::dict MomentArrays(std::span<const SpectrumRecord> records, int nhts,
                      const std::vector<py::ssize_t>& shape, const SpectrumDataSet* dataSet,
                      const MomentOptions& options) {
  py::dict result;
  struct Output {
    const MomentQuantity* quantity;
    char kind;  // 'f' float64, 'u' uint16, 'i' int32
    void* values;
  };
  std::vector<Output> outputs;
  for (const MomentQuantity* quantity : GivenQuantities(options)) {
    const py::dtype type = QuantityDtype(*quantity);
    py::array values(type, shape);
    result[py::str(quantity->name.data(), quantity->name.size())] = values;
    outputs.push_back(Output{quantity, type.kind(), values.mutable_data()});
  }
  {
    const py::gil_scoped_release unlocked;
    const DataSetMoments moments =
        dataSet ? ComputeDataSetMoments(*dataSet, options) : ComputeRecordsMoments(records, nhts, options);
    for (const Output& out : outputs) {
      if (out.kind == 'f')
        FillQuantity<double>(*out.quantity, moments.records, out.values);
      else if (out.kind == 'u')
        FillQuantity<std::uint16_t>(*out.quantity, moments.records, out.values);
      else
        FillQuantity<std::int32_t>(*out.quantity, moments.records, out.values);
    }
  }
  return result;
}

py::dict MomentsOfLoaded(const LoadedSpectra& loaded, const MomentOptions& options) {
  const SpectrumDataSet& ds = *loaded.dataSet;
  return MomentArrays(std::span(ds.Records(), std::size_t(ds.NRec)), ds.NHts, {ds.NSets, ds.NHts}, &ds,
                      options);
}

// Values of any shape whose last dimension is the 256 points of a record. A file's name is none:
// its records cannot be told without nsets and nhts, which load takes.
py::dict MomentsOfValues(const py::object& object, const MomentOptions& options) {
  if (py::isinstance<py::str>(object) || py::isinstance<py::bytes>(object) ||
      py::hasattr(object, "__fspath__"))
    throw py::type_error(
        "moments takes what orrimap.load returns or an array of values, not a file's name: "
        "orrimap.moments(orrimap.load(path, nsets=..., nhts=...))");
  const FloatValues values = FloatValues::ensure(object);
  if (!values) throw py::type_error("moments takes what orrimap.load returns or an array of values");
  if (values.ndim() < 1 || values.shape(values.ndim() - 1) != kPointsPerRecord)
    throw py::value_error("the values' last dimension must be the " + std::to_string(kPointsPerRecord) +
                          " points of a record");
  const float* data = values.data();
  const std::size_t total = static_cast<std::size_t>(values.size());
  for (std::size_t i = 0; i < total; ++i)
    if (std::isnan(data[i])) throw py::value_error("the values hold a NaN, which no spectrum file may hold");
  const std::vector<py::ssize_t> shape(values.shape(), values.shape() + values.ndim() - 1);
  // The array is C-contiguous float32: its values are records one after another, the heights of a
  // profile along the dimension before the points (one record alone is a profile of itself).
  const int nhts = values.ndim() >= 2 ? static_cast<int>(values.shape(values.ndim() - 2)) : 1;
  const std::size_t count = total / kPointsPerRecord;
  if (count == 0) return MomentArrays({}, 1, shape, nullptr, options);
  return MomentArrays(std::span(reinterpret_cast<const SpectrumRecord*>(data), count), nhts, shape, nullptr,
                      options);
}

}  // namespace

MomentOptions CheckedMomentOptions(int averages, int minWidth, double pointStep) {
  if (averages < 1) throw py::value_error("averages must be 1 or more, not " + std::to_string(averages));
  if (minWidth < 1) throw py::value_error("min_width must be 1 or more, not " + std::to_string(minWidth));
  if (!std::isfinite(pointStep) || pointStep <= 0)
    throw py::value_error("point_step must be a finite number above 0, not " + std::to_string(pointStep));
  MomentOptions options = PlainMomentOptions();
  options.averages = averages;
  options.minWidth = minWidth;
  options.pointStep = pointStep;
  return options;
}

void BindMoments(py::module_& m) {
  m.def(
      "moments",
      [](const py::object& valuesOrLoaded, int averages, int minWidth, double pointStep) {
        const MomentOptions options = CheckedMomentOptions(averages, minWidth, pointStep);
        if (py::isinstance<LoadedSpectra>(valuesOrLoaded))
          return MomentsOfLoaded(valuesOrLoaded.cast<const LoadedSpectra&>(), options);
        return MomentsOfValues(valuesOrLoaded, options);
      },
      py::arg("values_or_loaded"), py::arg("averages") = 1, py::arg("min_width") = 3,
      py::arg("point_step") = 1.0,
      "The spectral moments of every record, as orrimap-cli moments computes them: a dict of arrays "
      "under the names of its columns (noise_level ... moment_flags), shaped as the records (nsets, nhts) "
      "of what orrimap.load returns, or as the values without their last dimension of 256 points. "
      "moment_flags is uint16, noise_points and signal_points int32, every other column float64 with NaN "
      "where a quantity is not defined.");
}

}  // namespace orrimap::python
