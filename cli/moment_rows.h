#pragma once
// The rows of orrimap-cli moments: one per record, its file, record, data set and height, then
// the columns of moments/moment_quantities.h; or with --peaks one per peak found, its record's
// place, the peak's number and whether it is the echo, then the peak's own quantities. As an
// aligned table for a person, as CSV or as JSON Lines. Numbers are written as C's "%.9g" writes them,
// whatever the locale; a quantity that is not defined is empty in the table and in CSV, null in JSON.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "moments/moment_quantities.h"
#include "moments/spectral_moments.h"

namespace orrimap::cli {

enum class MomentFormat { Text, Csv, JsonLines };

// The columns before those of the moments, in order.
inline constexpr std::array<std::string_view, 4> kRecordColumns{"file", "record", "set", "height"};

// The columns of a row of a peak after the record's, in order: the peak's number among its
// record's, from 1, the strongest first; 1 for the record's echo, 0 for another peak.
inline constexpr std::array<std::string_view, 2> kPeakColumns{"peak", "echo"};

// The name of the column of the file's time, right after `file`, with moments --time.
inline constexpr std::string_view kTimeColumn = "time";

// A file's time as its rows give it: a text (an ISO 8601 time; a string in JSON) or a number (a
// position).
struct TimeCell {
  std::string text;
  bool number = false;
};

// The moments of one file's records.
struct FileMoments {
  std::string_view file;                              // its full name, as the load gives it
  int nhts = 1;                                       // heights per data set: the set and height of a record
  std::span<const RecordMoments> recordMoments;       // record r's at r - 1
  std::span<const MomentQuantity* const> quantities;  // the columns of the moments, in order
  const TimeCell* time = nullptr;                     // the column `time` after `file`; none without it
  // With peakSlots > 0, a row per peak found instead of one per record: record r's peak k (from
  // 0) at (r - 1) * peakSlots + k, its first recordMoments[r - 1].peakCount found (DataSetMoments'
  // layout), and the quantities read from the peak (MomentQuantity::peakValue). A record without
  // a peak has no row.
  std::span<const PeakMoments> peaks{};
  int peakSlots = 0;
};

// The CSV header line: every column's name, comma-separated, ending in "\n"; with `withTime`,
// `time` after `file`; with `withPeaks`, kPeakColumns after `height`.
std::string MomentCsvHeader(std::span<const MomentQuantity* const> quantities, bool withTime = false,
                            bool withPeaks = false);

// One line per record, ending in "\n", appended to `out`. The file name is quoted as RFC 4180
// has it where it holds a comma, a double quote, a CR or an LF.
void AppendMomentCsvRows(const FileMoments& moments, std::string& out);

// One JSON object per line, its keys the columns' names in order. The file name goes in as every
// command's JSON gives it (cli/json_file_name.h): key `file`, and `fileBase64` after it for a
// name that is not UTF-8. Infinite values, which JSON cannot hold, are null too.
void AppendMomentJsonRows(const FileMoments& moments, std::string& out);

// A table with a line of the columns' names over the records' lines, each column as wide as
// its widest entry, two spaces apart; the file name and a time's text left-aligned, the numbers
// right-aligned.
// With `shiftUnit` not empty, the Doppler shift's and the width's names carry it: "doppler_shift
// (m s-1)".
void AppendMomentTable(const FileMoments& moments, std::string_view shiftUnit, std::string& out);

// `value` as "%.9g" writes it in the C locale ("1e-05", "-0", "inf").
void AppendNumber(std::string& out, double value);

// A CSV field: the text as it is, or in double quotes with each double quote doubled where it
// holds a comma, a double quote, a CR or an LF.
std::string CsvField(std::string_view text);

}  // namespace orrimap::cli
