/*
 * Loads a spectrum file into a shared data set and shows it to Python as LoadedSpectra, whose
 * properties read that data set in place. LoadSpectra is plain C++ and runs without the
 * interpreter's lock, for load here as for the data set's description. A refusal by the loader
 * travels as a message and becomes LoadError; a system failure travels as std::system_error and
 * becomes OSError through the translator registered here.
 */
#include "python/loaded_spectra.h"

#include <pybind11/numpy.h>

#include <system_error>
#include <utility>

#include "base/user_messages.h"
#include "data/spectrum_reader.h"
#include "data/spectrum_record.h"
#include "python/path_argument.h"
#include "python/record_dimensions.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

// Keeps the message that ended a load. A run of warnings (the negative values) is skipped at
// its first message: the load still counts every one of them.
class RefusalMessages : public UserMessages {
 public:
  // Each message replaces the one before, so the last one shown is the one reported. Skippable
  // warnings are not stored and cannot take its place.
  void ShowMessage(const std::string& text) override { refusal = text; }
  bool AskYesNo(const std::string&) override { return false; }
  bool ShowMessageOrSkipRest(const std::string&) override { return true; }
  std::string refusal;
};

// The reference points into the Python object's data set, so it holds only while `loaded` is kept.
const SpectrumDataSet& DataSetOf(const py::object& loaded) {
  return *loaded.cast<const LoadedSpectra&>().dataSet;
}

// The records as an array (NSets, NHts, 256) over their own storage, no copy: the array keeps
// the loaded object, and with it the records, alive. Read-only, since the minimum, the maximum
// and the moments describe these values.
py::array SpectrumArray(const py::object& loaded) {
  const SpectrumDataSet& ds = DataSetOf(loaded);
  // The height varies fastest, as in the records: with 10 heights, record 12 is height 2 of set 2,
  // at [1, 1], and 1 * 10 + 1 = 11 records precede it.
  py::array_t<float> values({static_cast<py::ssize_t>(ds.NSets), static_cast<py::ssize_t>(ds.NHts),
                             static_cast<py::ssize_t>(kPointsPerRecord)},
                            ds.Records()->data(), loaded);
  values.attr("setflags")(py::arg("write") = false);
  return values;
}

py::object SecondLowest(const SpectrumDataSet& ds) {
  // kNoSecondMin is a marker rather than a measured value, so it must not reach Python as a
  // number.
  if (ds.SecondMinVal == kNoSecondMin) return py::none();
  return py::float_(ds.SecondMinVal);
}

// A failure of the operating system as Python's OSError of its errno (FileNotFoundError,
// PermissionError, ...), with the system's reason naming the file.
void TranslateSystemError(std::exception_ptr failure) {
  // An exception of another type leaves this function again, and pybind11 offers it to its next
  // translator.
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::system_error& e) {
    const std::error_category& category = e.code().category();
    // OSError called with a number and a text picks its own subclass: 2 (ENOENT) gives
    // FileNotFoundError. A code of another category is no errno, so only its text is passed.
    if (category == std::generic_category() || category == std::system_category())
      PyErr_SetObject(PyExc_OSError, py::make_tuple(e.code().value(), e.what()).ptr());
    else
      PyErr_SetString(PyExc_OSError, e.what());
  }
}

}  // namespace

LoadedSpectra LoadSpectra(const std::string& path, int nsets, int nhts) {
  auto ds = std::make_shared<SpectrumDataSet>();
  RefusalMessages messages;
  // The order matters: the file is read only into records already allocated, and either step
  // leaves its reason in `messages`. A std::system_error is not caught here.
  if (!ds->AllocateRecords(nsets, nhts, messages) || !LoadSpectrumFile(*ds, LoadRequest{path, '.'}, messages))
    throw LoadError(MessageOnOneLine(messages.refusal));
  return LoadedSpectra{std::move(ds)};
}

void BindLoad(py::module_& m) {
  py::register_exception<LoadError>(m, "LoadError");
  // Without it pybind11 would turn std::system_error into RuntimeError. It serves every function
  // of the module, not load alone.
  py::register_exception_translator(TranslateSystemError);

  py::class_<LoadedSpectra>(
      m, "LoadedSpectra",
      "A spectrum file loaded as the viewer loads it: its values and what the load found.")
      .def_property_readonly("spectrum", &SpectrumArray,
                             "The loaded values, float32 (nsets, nhts, 256), read-only, without a copy: "
                             "record r is height ((r-1) mod nhts)+1 of set ((r-1) div nhts)+1.")
      .def_property_readonly(
          "minimum", [](const LoadedSpectra& l) { return l.dataSet->MinVal; }, "The smallest value.")
      .def_property_readonly(
          "maximum", [](const LoadedSpectra& l) { return l.dataSet->MaxVal; }, "The largest value.")
      .def_property_readonly(
          "second_lowest", [](const LoadedSpectra& l) { return SecondLowest(*l.dataSet); },
          "The smallest value above the minimum (and below 1e38); None when there is none.")
      .def_property_readonly(
          "records_in_file", [](const LoadedSpectra& l) { return l.dataSet->RecInFile; },
          "The whole records the file holds (a header block is not one).")
      .def_property_readonly(
          "negative_values", [](const LoadedSpectra& l) { return l.dataSet->NegativeCount; },
          "How many values are below zero (-0.0 is not).")
      .def_property_readonly(
          "nsets", [](const LoadedSpectra& l) { return l.dataSet->NSets; }, "The data sets loaded.")
      .def_property_readonly(
          "nhts", [](const LoadedSpectra& l) { return l.dataSet->NHts; }, "The heights of each data set.")
      .def_property_readonly(
          "file_name",
          [](const LoadedSpectra& l) {
            // A file name is bytes that need not be valid UTF-8; os.fsdecode gives the str that
            // Python's own file functions accept back.
            return py::module_::import("os").attr("fsdecode")(py::bytes(l.dataSet->FileName));
          },
          "The file's full path.")
      .def("__repr__", [](const py::object& loaded) {
        const SpectrumDataSet& ds = DataSetOf(loaded);
        return py::str("<orrimap.LoadedSpectra of {} x {} records from {!r}>")
            .format(ds.NSets, ds.NHts, loaded.attr("file_name"));
      });

  m.def(
      "load",
      [](const py::object& path, const py::object& nsets, const py::object& nhts) {
        // The arguments are Python objects, so they are converted before the lock is released. An
        // omitted nsets or nhts arrives as None and is left to RequiredDimensions.
        const std::string name = PathArgument(path);
        const RecordDimensions dims = RequiredDimensions(nsets, nhts);
        // Other Python threads run during the load. The lock is back before pybind11 wraps the
        // result.
        const py::gil_scoped_release unlocked;
        return LoadSpectra(name, dims.nsets, dims.nhts);
      },
      py::arg("path"), py::arg("nsets") = py::none(), py::arg("nhts") = py::none(),
      "Loads the first nsets x nhts records of the spectrum file at path (str, bytes or os.PathLike) "
      "as the viewer does. nsets and nhts are needed: the file does not record them. A file the "
      "viewer refuses raises LoadError with its message; a failure of the system raises OSError.");
}

}  // namespace orrimap::python
