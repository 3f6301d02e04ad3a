#pragma once
// Fills a freshly allocated spectrum data set from a spectrum file: size checks, optional
// 128-byte header block, records read straight into their storage, big-endian to host
// order, minimum, maximum, second-lowest value and a warning for every negative value.
// This is the sequence and what it shows; the file access lives in data/spectrum_file.h,
// the passes over the values in data/spectrum_statistics.h.
#include <cstdint>
#include <optional>
#include <string>

namespace orrimap {

class SpectrumDataSet;
class UserMessages;

// The main window's fields that a load writes as it goes.
class LoadView {
 public:
  virtual ~LoadView() = default;
  // "rec# in file=": shown as soon as the file's size is known, before any size check.
  virtual void ShowRecInFile(std::uint16_t recInFile) = 0;
  // "min=" and "max=" in the 5-digit scientific format, shown after the first pass.
  virtual void ShowMinMax(const std::string& minText, const std::string& maxText) = 0;
};

struct LoadRequest {
  std::string fileNameText;     // the text of the file name field, relative or full
  char decimalSeparator = '.';  // of the user's locale, for the value texts
};

// How a load ended: true when the records hold the file's data. `fileFound` is false only when
// the file was not there (nothing was opened), which a window's current record may outlive.
struct LoadResult {
  bool loaded = false;
  bool fileFound = true;
  explicit operator bool() const { return loaded; }
};

// Loads the first NRec records of the file into the data set just allocated, and counts its
// negative values (NegativeCount) as it warns about them. The file is opened by the name as given (bytes; a
// relative name from the current directory); on success FileName is its full path, tidied as text, or the
// name as given where the current directory's full path cannot be had (best effort, never a reason to fail).
// Expected failures (no such file, unexpected size, too few records, a file too large to count, a short read,
// a NaN) are shown through `messages` (the texts of data/load_messages.h) and return false. Failures of the
// operating system (cannot open or read, access refused) throw std::system_error carrying the system's reason
// and naming the file. The file is closed on every path.
//
// After any failure, thrown or not, FileName is empty (the records were allocated anew, so
// nothing is loaded). RecInFile changes only once the file's size is known and fits 16 bits.
// After a NaN, MinVal and MaxVal hold the extremes of the values before it; the min/max fields
// and SecondMinVal are then untouched. Throws std::logic_error when no records are allocated.
LoadResult LoadSpectrumFile(SpectrumDataSet& ds, const LoadRequest& request, UserMessages& messages,
                            LoadView* view = nullptr);

// What the load of `path` with `nrec` records would refuse it for without reading its values: it
// does not exist, it is too large to count, its size is unexpected, or it holds fewer than `nrec`
// records; the message as the load shows it (data/load_messages.h), or none when the file would
// be read. For checking many files before any is loaded; the load itself still checks each.
// Failures of the operating system throw std::system_error as the load's do.
std::optional<std::string> RefusalBySize(const std::string& path, int nrec);

}  // namespace orrimap
