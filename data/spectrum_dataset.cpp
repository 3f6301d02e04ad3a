#include "data/spectrum_dataset.h"

#include <sys/mman.h>

#include <new>
#include <stdexcept>

#include "base/user_messages.h"

namespace orrimap {

std::string TooManyRecordsMessage(int nrec) {
  return "Error:\r\nRequested number of records exceeds the viewer's limit.\r\n(must be NSets*NHts=" +
         std::to_string(nrec) + "<=" + std::to_string(kMaxRecords) + ")";
}

bool SpectrumDataSet::AllocateRecords(int nsets, int nhts, UserMessages& messages) {
  if (nsets < 1 || nsets > kMaxSets || nhts < 1 || nhts > kMaxHeights ||
      nsets * nhts > kMaxRecords) {
    records_.reset();
    NSets = NHts = NRec = 0;
    FileName.clear();
    CurRec = 0;
    SeriesCreated = false;
    if (nsets < 1 || nsets > kMaxSets || nhts < 1 || nhts > kMaxHeights)
      messages.ShowMessage("Error:\r\nNSET and NHTS must each lie in 1.." + std::to_string(kMaxSets) + ".");
    else
      messages.ShowMessage(TooManyRecordsMessage(nsets * nhts));
    return false;
  }
  // The storage comes first: should it fail, NRec never counts records that are not there.
  const std::size_t bytes = sizeof(SpectrumRecord) * static_cast<std::size_t>(nsets * nhts);
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  std::unique_ptr<SpectrumRecord[], RecordPagesRelease> records(static_cast<SpectrumRecord*>(pages),
                                                             RecordPagesRelease{bytes});
  NSets = static_cast<std::uint16_t>(nsets);
  NHts = static_cast<std::uint16_t>(nhts);
  NRec = static_cast<std::uint16_t>(nsets * nhts);
  records_ = std::move(records);
  SeriesCreated = true;
  return true;
}

void RecordPagesRelease::operator()(SpectrumRecord* records) const {
  if (records != nullptr) ::munmap(records, bytes);
}

void SpectrumDataSet::ReleaseRecords() {
  records_.reset();
  SeriesCreated = false;
}

SpectrumRecord& SpectrumDataSet::Record(int r) {
  if (r < 1 || r > NRec || !records_) throw std::out_of_range("record " + std::to_string(r) + " is not held");
  return records_[static_cast<std::size_t>(r - 1)];
}

const SpectrumRecord& SpectrumDataSet::Record(int r) const {
  return const_cast<SpectrumDataSet*>(this)->Record(r);
}

float SpectrumDataSet::Value(int r, int p) const {
  if (p < 1 || p > kPointsPerRecord) throw std::out_of_range("point " + std::to_string(p) + " does not exist");
  return Record(r)[static_cast<std::size_t>(p - 1)];
}

}  // namespace orrimap
