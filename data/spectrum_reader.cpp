// The load sequence: each step's outcome shown as it happens, the data set left unloaded on
// every way out but success.
#include "data/spectrum_reader.h"

#include <optional>
#include <stdexcept>

#include "base/file_names.h"
#include "base/user_messages.h"
#include "data/load_messages.h"
#include "data/number_format.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_file.h"
#include "data/spectrum_statistics.h"

namespace orrimap {

namespace {

// Leaves the data set in its "nothing loaded" state on every way out but success.
class FailedLoadGuard {
 public:
  explicit FailedLoadGuard(SpectrumDataSet& ds) : ds_(ds) {}
  FailedLoadGuard(const FailedLoadGuard&) = delete;
  FailedLoadGuard& operator=(const FailedLoadGuard&) = delete;
  ~FailedLoadGuard() {
    if (succeeded_) return;
    // The records were allocated anew for this load, so whatever the earlier file name described
    // is gone: no window may take the data set for loaded.
    ds_.FileName.clear();
  }
  void Succeeded() { succeeded_ = true; }

 private:
  SpectrumDataSet& ds_;
  bool succeeded_ = false;
};

}  // namespace

LoadResult LoadSpectrumFile(SpectrumDataSet& ds, const LoadRequest& request, UserMessages& messages,
                            LoadView* view) {
  if (ds.NRec == 0 || ds.NRec > kMaxRecords || ds.Records() == nullptr)
    throw std::logic_error("LoadSpectrumFile: no records are allocated");
  FailedLoadGuard guard(ds);
  ds.NegativeCount = 0;
  const LoadResult failed;

  // Opened by the name as given: a relative one is taken from the current directory by the
  // system itself, however deep that lies.
  const std::string& name = request.fileNameText;
  if (name.empty() || !FileExists(name)) {
    messages.ShowMessage(load_messages::kNoFile);
    return LoadResult{false, false};
  }

  FileHandle file = OpenShared(name);
  const std::uint64_t size = FileSize(file, name);

  // The record count is 16 bits wide: a larger file is refused rather than counted modulo 65536.
  const std::uint64_t units = size / kRecordBytes;
  if (units > kMaxUnitsCounted) {
    messages.ShowMessage(load_messages::FileTooLarge(units));
    return failed;
  }
  ds.RecInFile = static_cast<std::uint16_t>(units);
  if (view) view->ShowRecInFile(ds.RecInFile);  // shown even when a check below fails

  const std::optional<FileLayout> layout = LayoutOfSize(size);
  if (!layout) {
    messages.ShowMessage(load_messages::kUnexpectedSize);
    return failed;
  }
  if (layout->header) {
    unsigned char header[kHeaderBytes];  // not interpreted
    if (ReadBlock(file, header, sizeof header, name) < sizeof header) {
      messages.ShowMessage(load_messages::kReadError);
      return failed;
    }
  }
  if (ds.NRec > ds.RecInFile) {
    messages.ShowMessage(load_messages::RecordCount(ds.NRec, ds.RecInFile));
    return failed;
  }

  // A short read means the file shrank after its size was taken: the records cannot all hold
  // file data, and everything after this point expects them to, so the load fails.
  if (ReadRecords(file, ds, name) < ds.NRec) {
    messages.ShowMessage(load_messages::kReadError);
    return failed;
  }
  file.Close();

  // First pass: host order, NaN test, minimum, maximum and negative values. The records are
  // contiguous, so the values are walked as one run of NRec x 256.
  float* values = ds.Records()->data();
  const std::size_t total = static_cast<std::size_t>(ds.NRec) * kPointsPerRecord;
  Extremes ext;
  const std::size_t examined = SwapAndScanRecords(values, ds.NRec, ext);
  // The warnings come in record order, then point order, all before a NaN is reported, just as a
  // value-by-value scan would show them.
  if (ext.minVal < 0.0f)
    ds.NegativeCount = ShowNegativeValues(values, examined, request.decimalSeparator, messages);
  ds.MinVal = ResolveZero(ext.minVal, values, examined);
  ds.MaxVal = ResolveZero(ext.maxVal, values, examined);
  if (examined < total) {
    messages.ShowMessage(load_messages::kConvertError);
    return failed;
  }

  if (view)
    view->ShowMinMax(FormatScientific5(ds.MinVal, request.decimalSeparator),
                     FormatScientific5(ds.MaxVal, request.decimalSeparator));
  // Second pass.
  ds.SecondMinVal = SecondMinimum(values, total, ds.MinVal);

  ds.FileName = FullPath(name);  // the name the data set keeps and the windows show
  guard.Succeeded();
  return LoadResult{true, true};
}

std::optional<std::string> RefusalBySize(const std::string& path, int nrec) {
  // The checks of LoadSpectrumFile before it reads the records, in its order.
  if (path.empty() || !FileExists(path)) return load_messages::kNoFile;
  const FileHandle file = OpenShared(path);
  const std::uint64_t size = FileSize(file, path);
  const std::uint64_t units = size / kRecordBytes;
  if (units > kMaxUnitsCounted) return load_messages::FileTooLarge(units);
  if (!LayoutOfSize(size)) return load_messages::kUnexpectedSize;
  if (static_cast<std::uint64_t>(nrec) > units)
    return load_messages::RecordCount(nrec, static_cast<int>(units));
  return std::nullopt;
}

}  // namespace orrimap
