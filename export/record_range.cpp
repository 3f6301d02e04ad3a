// Which records an export writes, and the name it offers.
#include <stdexcept>
#include <string>

#include "export/save_options.h"

namespace orrimap {

namespace {

[[noreturn]] void ThrowRange(const std::string& what) { throw std::out_of_range("Export range: " + what); }

}  // namespace

RecordRange GetRecordRange(const TSaveOptions& options, int nhts, int nrec) {
  if (nhts < 1 || nrec < 1) ThrowRange("no records are loaded");
  // Integer arithmetic on int: SetNo and HeightNo are 16-bit and NHts is small, so nothing
  // overflows before the bounds are checked.
  const int set = options.SetNo;
  const int height = options.HeightNo;
  const int nsets = nrec / nhts;
  if (options.Region == TSaveRegion::srAllData) return {1, static_cast<std::uint16_t>(nrec)};
  if (options.Region != TSaveRegion::srOneRecord && options.Region != TSaveRegion::srOneSet)
    ThrowRange("unknown region");
  if (set < 1 || nhts * set > nrec)
    ThrowRange("data set " + std::to_string(set) + " is not within 1.." + std::to_string(nsets));
  if (options.Region == TSaveRegion::srOneSet)
    return {static_cast<std::uint16_t>(nhts * (set - 1) + 1), static_cast<std::uint16_t>(nhts * set)};
  // A height beyond NHts would silently name a record of the next data set.
  if (height < 1 || height > nhts)
    ThrowRange("height " + std::to_string(height) + " is not within 1.." + std::to_string(nhts));
  const auto record = static_cast<std::uint16_t>(nhts * (set - 1) + height);
  return {record, record};
}

std::string DefaultExportName(const std::string& fileName, std::string_view separators) {
  return WithExtension(fileName, ".ASC", separators);
}

}  // namespace orrimap
