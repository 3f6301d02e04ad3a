#include "python/campaign_files.h"

#include <pybind11/numpy.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "python/file_time_argument.h"
#include "python/path_argument.h"
#include "python/record_dimensions.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

// Keeps the refusal of the dimensions.
class Refusal : public UserMessages {
 public:
  void ShowMessage(const std::string& text) override { text_ = text; }
  bool AskYesNo(const std::string&) override { return false; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

[[noreturn]] void RaiseLoadError(const py::object& message) {
  PyErr_SetObject(py::module_::import("orrimap._orrimap").attr("LoadError").ptr(), message.ptr());
  throw py::error_already_set();
}

// The load's refusal of nsets and nhts, before any file: the records are allocated as the load
// allocates them, and given back.
void CheckDimensions(const RecordDimensions& dims) {
  SpectrumDataSet probe;
  Refusal refusal;
  if (!probe.AllocateRecords(dims.nsets, dims.nhts, refusal))
    RaiseLoadError(py::str(MessageOnOneLine(refusal.text())));
}

py::array_t<std::int64_t> CampaignTimes(const py::iterable& paths, const py::object& nsets,
                                        const py::object& nhts, const std::string& time) {
  const RecordDimensions dims = RequiredDimensions(nsets, nhts);
  const TimeRule rule = CampaignTimeRule(time);
  CheckDimensions(dims);
  std::vector<std::string> names;
  for (const py::handle path : paths) names.push_back(PathArgument(py::reinterpret_borrow<py::object>(path)));

  py::array_t<std::int64_t> times(static_cast<py::ssize_t>(names.size()));
  std::int64_t* out = times.mutable_data();
  for (const std::string& name : names) {
    // As the backend opens a file: a name without a time is refused before the file is looked at.
    std::optional<std::int64_t> t;
    if (rule.source == TimeSource::kName) t = FileTimeNanoseconds(name, rule);
    if (const std::optional<std::string> refusal = RefusalBySize(name, dims.nsets * dims.nhts))
      RaiseLoadError(py::str("{}: {}").format(PathText(name), MessageOnOneLine(*refusal)));
    *out++ = t ? *t : FileTimeNanoseconds(name, rule);
  }
  return times;
}

}  // namespace

void BindCampaignFiles(py::module_& m) {
  m.def("campaign_times", &CampaignTimes, py::arg("paths"), py::arg("nsets"), py::arg("nhts"),
        py::arg("time") = "mtime");
}

}  // namespace orrimap::python
