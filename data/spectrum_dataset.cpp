#include "data/spectrum_dataset.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/platform.h"
#include "base/user_messages.h"

namespace orrimap {

namespace {

// The pages of the records last given back on this thread, kept for the next allocation. Fresh
// pages cost the system far more than the load that fills them (mapping, zeroing, and taking them
// back from every core on release): a batch loading file after file on one thread, or a window
// loading one file after another, takes the same pages again. One block per thread at most, given
// back when the thread ends.
struct SparePages {
  void* pages = nullptr;
  std::size_t bytes = 0;
  bool closed = false;  // the thread is ending: pages given back go straight to the system

  void Drop() {
    if (pages != nullptr) platform::GiveBackPages(pages, bytes);
    pages = nullptr;
  }
};
// Trivially destructible, so that it is still there for data sets that outlive the thread's own
// objects (those of static storage on the main thread).
thread_local SparePages spare;
struct SparePagesCloser {
  ~SparePagesCloser() {
    spare.Drop();
    spare.closed = true;
  }
};
thread_local SparePagesCloser closer;

// Zeroed pages of at least `bytes`; `held` gets their real size, for the release.
void* TakePages(std::size_t bytes, std::size_t& held) {
  [[maybe_unused]] const SparePagesCloser& registered = closer;  // its end runs when the thread's does
  if (spare.pages != nullptr && spare.bytes >= bytes) {
    void* pages = std::exchange(spare.pages, nullptr);
    held = spare.bytes;
    std::memset(pages, 0, bytes);
    return pages;
  }
  // Zeroed and mapped in by the system in one step: a load touches every byte at once.
  void* pages = platform::TakeZeroedPages(bytes);
  if (pages == nullptr) throw std::bad_alloc();
  held = bytes;
  return pages;
}

}  // namespace

std::string TooManyRecordsMessage(int nrec) {
  return "Error:\r\nRequested number of records exceeds the viewer's limit.\r\n(must be NSets*NHts=" +
         std::to_string(nrec) + "<=" + std::to_string(kMaxRecords) + ")";
}

bool SpectrumDataSet::AllocateRecords(int nsets, int nhts, UserMessages& messages) {
  if (nsets < 1 || nsets > kMaxSets || nhts < 1 || nhts > kMaxHeights || nsets * nhts > kMaxRecords) {
    records_.reset();
    NSets = NHts = NRec = 0;
    FileName.clear();
    if (nsets < 1 || nsets > kMaxSets || nhts < 1 || nhts > kMaxHeights)
      messages.ShowMessage("Error:\r\nNSET and NHTS must each lie in 1.." + std::to_string(kMaxSets) + ".");
    else
      messages.ShowMessage(TooManyRecordsMessage(nsets * nhts));
    return false;
  }
  // The storage comes first: should it fail, NRec never counts records that are not there.
  const std::size_t bytes = sizeof(SpectrumRecord) * static_cast<std::size_t>(nsets * nhts);
  std::size_t held = 0;
  void* pages = TakePages(bytes, held);
  std::unique_ptr<SpectrumRecord[], RecordPagesRelease> records(static_cast<SpectrumRecord*>(pages),
                                                                RecordPagesRelease{held});
  NSets = static_cast<std::uint16_t>(nsets);
  NHts = static_cast<std::uint16_t>(nhts);
  NRec = static_cast<std::uint16_t>(nsets * nhts);
  records_ = std::move(records);
  return true;
}

void RecordPagesRelease::operator()(SpectrumRecord* records) const {
  if (records == nullptr) return;
  if (spare.closed) {
    platform::GiveBackPages(records, bytes);
    return;
  }
  [[maybe_unused]] const SparePagesCloser& registered = closer;
  // The block just given back is the likelier fit for the next allocation: it is kept.
  spare.Drop();
  spare.pages = records;
  spare.bytes = bytes;
}

void SpectrumDataSet::ReleaseRecords() { records_.reset(); }

SpectrumRecord& SpectrumDataSet::Record(int r) {
  if (r < 1 || r > NRec || !records_) throw std::out_of_range("record " + std::to_string(r) + " is not held");
  return records_[static_cast<std::size_t>(r - 1)];
}

const SpectrumRecord& SpectrumDataSet::Record(int r) const {
  return const_cast<SpectrumDataSet*>(this)->Record(r);
}

float SpectrumDataSet::Value(int r, int p) const {
  if (p < 1 || p > kPointsPerRecord)
    throw std::out_of_range("point " + std::to_string(p) + " does not exist");
  return Record(r)[static_cast<std::size_t>(p - 1)];
}

}  // namespace orrimap
