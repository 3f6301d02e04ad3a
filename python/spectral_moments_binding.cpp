#include "python/spectral_moments_binding.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/spectrum_dataset.h"
#include "data/spectrum_record.h"
#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "moments/spectral_moments.h"
#include "python/loaded_spectra.h"
#include "python/moment_arguments.h"
#include "python/number_arguments.h"
#include "schema/moment_variables.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

using FloatValues = py::array_t<float, py::array::c_style | py::array::forcecast>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The quantities whose every value is a whole number that is always there: integer arrays (the
// flags unsigned 16-bit). Every other quantity is float64, NaN where orrimap-cli leaves the field
// empty (a point where there is no signal among them).
py::dtype QuantityDtype(const MomentQuantity& quantity) {
  if (quantity.type == QuantityType::kFlags) return py::dtype::of<std::uint16_t>();
  if (quantity.type == QuantityType::kCount) return py::dtype::of<std::int32_t>();
  return py::dtype::of<double>();
}

// One array of the result and how its i-th value is read from the moments (empty: not defined,
// NaN in a float64 array, 0 in an integer one: a count of a peak slot that holds no peak).
using ValueAt = std::function<std::optional<double>(const DataSetMoments&, std::size_t)>;
struct Output {
  char kind;  // 'f' float64, 'u' uint16, 'i' int32
  void* values;
  std::size_t count;
  ValueAt value;
};

template <typename T>
void Fill(const Output& out, const DataSetMoments& moments) {
  T* values = static_cast<T*>(out.values);
  const double fill = out.kind == 'f' ? kNaN : 0.0;
  for (std::size_t i = 0; i < out.count; ++i)
    values[i] = static_cast<T>(out.value(moments, i).value_or(fill));
}

// The arrays of a result, made with the interpreter's lock and filled without it.

class Arrays {
 public:
  explicit Arrays(const std::vector<py::ssize_t>& shape) : shape_(shape) {}

  // A new array of `dtype`, with `lastAxis` points on a last axis when above 0.
  void Add(const std::string& name, const py::dtype& dtype, py::ssize_t lastAxis, ValueAt value) {
    std::vector<py::ssize_t> shape = shape_;
    if (lastAxis > 0) shape.push_back(lastAxis);
    py::array values(dtype, shape);
    result_[py::str(name)] = values;
    outputs_.push_back(Output{dtype.kind(), values.mutable_data(), static_cast<std::size_t>(values.size()),
                              std::move(value)});
  }

  // Fills every array from `moments`; needs no Python.
  void Fill(const DataSetMoments& moments) const {
    for (const Output& out : outputs_) {
      if (out.kind == 'f')
        python::Fill<double>(out, moments);
      else if (out.kind == 'u')
        python::Fill<std::uint16_t>(out, moments);
      else
        python::Fill<std::int32_t>(out, moments);
    }
  }

  py::dict Result() const { return result_; }

 private:
  std::vector<py::ssize_t> shape_;
  py::dict result_;
  std::vector<Output> outputs_;
};

// The arrays of every peak slot: each quantity a peak has (peak_snr, ...: the names of the
// NetCDF variables) on a last axis of max_peaks, the strongest peak first, the slots after a
// record's peak_count empty; and echo_index, the echo's place on that axis, from 0 (-1: none).
void AddPeakArrays(Arrays& arrays, const MomentOptions& options) {
  const auto slots = static_cast<std::size_t>(options.maxPeaks);
  for (const MomentQuantity* quantity : PeakQuantities()) {
    arrays.Add(schema::PeakVariableName(quantity->name), QuantityDtype(*quantity), options.maxPeaks,
               [quantity, slots](const DataSetMoments& m, std::size_t i) -> std::optional<double> {
                 const std::size_t record = i / slots;
                 if (i % slots >= static_cast<std::size_t>(m.records[record].peakCount)) return std::nullopt;
                 return quantity->peakValue(m.peaks[i]);
               });
  }
  arrays.Add("echo_index", py::dtype::of<std::int32_t>(), 0, [](const DataSetMoments& m, std::size_t i) {
    return std::optional<double>(m.records[i].echoPeak);
  });
}

// The moments of `records` (a run of whole records in profiles of `nhts`), as arrays of `shape`
// under the names of the quantities given under `options`, in their order; with `peaks` the
// arrays of the peaks after them. Computed without the interpreter's lock: other Python threads
// run meanwhile.
py::dict MomentArrays(std::span<const SpectrumRecord> records, int nhts,
                      const std::vector<py::ssize_t>& shape, const SpectrumDataSet* dataSet,
                      const MomentOptions& options, bool peaks) {
  Arrays arrays(shape);
  for (const MomentQuantity* quantity : GivenQuantities(options))
    arrays.Add(std::string(quantity->name), QuantityDtype(*quantity), 0,
               [quantity](const DataSetMoments& m, std::size_t i) { return quantity->value(m.records[i]); });
  if (peaks) AddPeakArrays(arrays, options);
  {
    const py::gil_scoped_release unlocked;
    const DataSetMoments moments =
        dataSet ? ComputeDataSetMoments(*dataSet, options) : ComputeRecordsMoments(records, nhts, options);
    arrays.Fill(moments);
  }
  return arrays.Result();
}

py::dict MomentsOfLoaded(const LoadedSpectra& loaded, const MomentOptions& options, bool peaks) {
  const SpectrumDataSet& ds = *loaded.dataSet;
  return MomentArrays(std::span(ds.Records(), std::size_t(ds.NRec)), ds.NHts, {ds.NSets, ds.NHts}, &ds,
                      options, peaks);
}

// Values of any shape whose last dimension is the 256 points of a record. A file's name is none:
// its records cannot be told without nsets and nhts, which load takes.
py::dict MomentsOfValues(const py::object& object, const MomentOptions& options, bool peaks) {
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
  if (count == 0) return MomentArrays({}, 1, shape, nullptr, options, peaks);
  return MomentArrays(std::span(reinterpret_cast<const SpectrumRecord*>(data), count), nhts, shape, nullptr,
                      options, peaks);
}

}  // namespace

void BindMoments(py::module_& m) {
  m.def(
      "moments",
      [](const py::object& valuesOrLoaded, const py::object& averages, const py::object& minWidth,
         const py::object& pointStep, const py::object& clutter, const py::object& interference,
         const py::object& minNoisePoints, const py::object& maxPeaks, const py::object& continuity,
         const py::object& plain, const py::object& peaks) {
        const MomentOptions options =
            CheckedMomentOptions(MomentArguments{averages, minWidth, pointStep, clutter, interference,
                                                 minNoisePoints, maxPeaks, continuity, plain});
        const bool withPeaks = SwitchArgument(peaks, "peaks");
        if (py::isinstance<LoadedSpectra>(valuesOrLoaded))
          return MomentsOfLoaded(valuesOrLoaded.cast<const LoadedSpectra&>(), options, withPeaks);
        return MomentsOfValues(valuesOrLoaded, options, withPeaks);
      },
      // A step's argument not given is None, shown with the default it stands for: plain=True
      // refuses a step's argument that is given, whatever its value.
      py::arg("values_or_loaded"), py::kw_only(), py::arg_v("averages", py::none(), "1"),
      py::arg_v("min_width", py::none(), "3"), py::arg_v("point_step", py::none(), "1.0"),
      py::arg_v("clutter", py::none(), "12"), py::arg_v("interference", py::none(), "True"),
      py::arg_v("min_noise_points", py::none(), "32"), py::arg_v("max_peaks", py::none(), "3"),
      py::arg_v("continuity", py::none(), "True"), py::arg("plain") = false, py::arg("peaks") = false,
      "The spectral moments of every record, as orrimap-cli moments computes them with the same "
      "settings: a dict of arrays under the names of its columns (noise_level ... moment_flags, then "
      "peak_count with max_peaks above 1 and unfolded_shift with continuity), shaped as the records "
      "(nsets, nhts) of what orrimap.load returns, or as the values without their last dimension of 256 "
      "points (the dimension before it the heights of a profile). moment_flags is uint16, noise_points, "
      "signal_points and peak_count int32, every other array float64 with NaN where a quantity is not "
      "defined.\n\n"
      "The cleaning steps, each on by default: clutter (the ground-clutter notch's most points each side "
      "of zero shift, 0 (off) to 127), interference (interference lines taken out), min_noise_points "
      "(the noise holds at least this many points, 0 to 256), max_peaks (peaks found per record, 1 to 8), "
      "continuity (the echo chosen by continuity with height, its shift unfolded); plain=True turns "
      "every step off (the single-peak moments of each record alone) and cannot be given with a step's "
      "argument. averages (1 or more), min_width (1 or more) and point_step (above 0) as orrimap-cli "
      "takes them. A setting out of its range is a ValueError naming it.\n\n"
      "peaks=True adds every peak's quantities, as moments --peaks gives them: peak_peak_point ... "
      "peak_kurtosis (the names of the NetCDF variables), each on a last axis of max_peaks, the strongest "
      "peak first, NaN (0 in peak_signal_points) in the slots after a record's peaks; and echo_index "
      "(int32), the echo's place on that axis from 0, -1 where the record has no peak: "
      "numpy.take_along_axis(m['peak_snr'], m['echo_index'][..., None], -1) is the echo's snr where it "
      "has one.");
}

}  // namespace orrimap::python
