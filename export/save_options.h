#pragma once
// What the ASCII export dialog collects, and the range of records it stands for.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_names.h"

namespace orrimap {

enum class TSaveRegion : std::uint8_t { srOneRecord = 0, srOneSet = 1, srAllData = 2 };

struct TSaveOptions {
  std::string SaveFileName;  // used unchanged, no extension added
  TSaveRegion Region = TSaveRegion::srOneRecord;
  std::uint16_t SetNo = 1;     // data set, from 1
  std::uint16_t HeightNo = 1;  // height within the set, from 1
  bool Normalized = true;
  bool ByRow = true;
  bool ForceMinTo0 = true;
};

struct RecordRange {
  std::uint16_t FirstRec = 0;
  std::uint16_t LastRec = 0;
  bool operator==(const RecordRange&) const = default;
};

// "1 Record": NHts x (SetNo - 1) + HeightNo alone; "1 Set": that set's NHts records;
// "All Data": 1..NRec. Throws std::out_of_range when the result would leave 1..NRec.
RecordRange GetRecordRange(const TSaveOptions& options, int nhts, int nrec);

// The set and height selectors the region uses: NSET for "1 Record" and "1 Set", NHTS for
// "1 Record" only.
inline bool SetSelectorEnabled(TSaveRegion r) { return r < TSaveRegion::srAllData; }
inline bool HeightSelectorEnabled(TSaveRegion r) { return r == TSaveRegion::srOneRecord; }

// The loaded file's path with its extension replaced by ".ASC" (capitals), by the rule of
// base/file_names.h; a name without one gets ".ASC" appended: C:\data\run1.tl gives
// C:\data\run1.ASC, C:\my.data\run1 gives C:\my.data\run1.ASC.
std::string DefaultExportName(const std::string& fileName, std::string_view separators = kPathSeparators);

}  // namespace orrimap
