#pragma once
// The in-memory copy of one spectrum file: its dimensions, its records of 256 values and what
// the load found in them (statistics, negative values). How they are shown and which record a
// window looks at belong to the windows, not here. Records, points, data sets and heights are
// numbered from 1.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/spectrum_record.h"

namespace orrimap {

class UserMessages;

// The records live in pages of their own, zeroed and mapped in by the system in one step (a
// load touches every byte of them at once): this gives them back. The block last given back on
// a thread is kept for that thread's next allocation, zeroed again, so that loading file after
// file does not pay for fresh pages each time.
struct RecordPagesRelease {
  std::size_t bytes = 0;
  void operator()(SpectrumRecord* records) const;
};

class SpectrumDataSet {
 public:
  std::uint16_t NSets = 0;
  std::uint16_t NHts = 0;
  std::uint16_t NRec = 0;
  std::uint16_t RecInFile = 0;
  std::string FileName;  // full path of the last successful load (best effort); empty: nothing loaded
  float MinVal = 0.0f;
  float MaxVal = 0.0f;
  float SecondMinVal = 0.0f;
  int NegativeCount = 0;  // values below zero that the last load met (-0.0 is not one)

  // Allocates NSets x NHts records (contents zero until a load fills them). A request for
  // more than 900 records, or a dimension outside 1..50, is turned away with a message
  // before anything is allocated: the data set is then left empty (nothing held, NRec 0,
  // FileName empty) and the result is false.
  bool AllocateRecords(int nsets, int nhts, UserMessages& messages);
  // Frees the records; counts, FileName and statistics stay as they were.
  void ReleaseRecords();
  // True while records are allocated (loaded or not).
  bool HoldsRecords() const { return records_ != nullptr; }

  // Record r, 1..NRec; throws std::out_of_range beyond that.
  SpectrumRecord& Record(int r);
  const SpectrumRecord& Record(int r) const;
  // Value of point p (1..256) of record r (1..NRec), range-checked.
  float Value(int r, int p) const;

  // True when records hold the data of a successful load.
  bool IsLoaded() const { return !FileName.empty() && NRec > 0 && records_ != nullptr; }
  // Raw access for bulk passes: NRec records laid out one after another, or nullptr.
  const SpectrumRecord* Records() const { return records_.get(); }
  SpectrumRecord* Records() { return records_.get(); }

 private:
  std::unique_ptr<SpectrumRecord[], RecordPagesRelease> records_;
};

// The message shown when NSets x NHts exceeds the records the viewer can hold.
std::string TooManyRecordsMessage(int nrec);

}  // namespace orrimap
