#include "cli/moment_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "cli/json_file_name.h"
#include "moments/moment_quantities.h"

namespace orrimap::cli {
namespace {

// Room for the longest "%.9g": "-1.23456789e-308".
constexpr std::size_t kNumberRoom = 32;

// A whole number below 10^9 comes out of "%.9g" as its digits, which the integer conversion
// writes much faster; -0 keeps its sign, so it takes the general road.
bool IsSmallWhole(double value) {
  return std::fabs(value) < 1e9 && value == std::trunc(value) && !(value == 0.0 && std::signbit(value));
}

void AppendInteger(std::string& out, long value) {
  char text[kNumberRoom];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void AppendCell(std::string& out, const std::optional<double>& value) {
  if (value) AppendNumber(out, *value);
}

void AppendJsonValue(std::string& out, const std::optional<double>& value) {
  if (value && std::isfinite(*value))
    AppendNumber(out, *value);
  else
    out += "null";
}

// The record's number, data set and height.
struct RecordPlace {
  int record;
  int set;
  int height;
};

RecordPlace PlaceOf(std::size_t index, int nhts) {
  const int record = static_cast<int>(index) + 1;
  return {record, SetOfRecord(record, nhts), HeightOfRecord(record, nhts)};
}

// A row's peak: its number (from 1), whether it is its record's echo, its moments.
struct RowPeak {
  int number;
  bool echo;
  const PeakMoments* moments;
};

// Every row of `moments` in order, as visit(place, peak, cell): the record's place, the row's
// peak (nullptr in a row of a record) and cell(column), the value of a column in that row.
template <typename Visit>
void ForEachRow(const FileMoments& moments, Visit&& visit) {
  for (std::size_t i = 0; i < moments.recordMoments.size(); ++i) {
    const RecordPlace place = PlaceOf(i, moments.nhts);
    const RecordMoments& record = moments.recordMoments[i];
    if (moments.peakSlots <= 0) {
      visit(place, nullptr, [&record](const MomentQuantity* column) { return column->value(record); });
      continue;
    }
    // Never beyond the record's slots, nor beyond the peaks there are.
    const std::size_t first = i * static_cast<std::size_t>(moments.peakSlots);
    const std::size_t room = first < moments.peaks.size() ? moments.peaks.size() - first : 0;
    const int found = std::clamp(record.peakCount, 0, std::min(moments.peakSlots, static_cast<int>(room)));
    for (int k = 0; k < found; ++k) {
      const RowPeak peak{k + 1, k == record.echoPeak, &moments.peaks[first + static_cast<std::size_t>(k)]};
      visit(place, &peak, [&peak](const MomentQuantity* column) {
        return column->OfPeaks() ? column->peakValue(*peak.moments) : std::optional<double>();
      });
    }
  }
}

// A row's record number, data set and height, then with a peak its number and echo mark.
template <typename Append>
void ForEachPlaceNumber(const RecordPlace& place, const RowPeak* peak, Append&& append) {
  append(kRecordColumns[1], place.record);
  append(kRecordColumns[2], place.set);
  append(kRecordColumns[3], place.height);
  if (!peak) return;
  append(kPeakColumns[0], peak->number);
  append(kPeakColumns[1], peak->echo ? 1 : 0);
}

// `"file":"NAME"` and, for a name that is not UTF-8, `,"fileBase64":"..."`: the object of one
// name without its braces.
std::string JsonFileMembers(std::string_view file) {
  nlohmann::ordered_json name;
  PutFileName(name, "file", std::string(file));
  const std::string text = name.dump();
  return text.substr(1, text.size() - 2);
}

// The characters a cell shows: a UTF-8 sequence is one (its continuation bytes are not counted).
std::size_t ShownWidth(const std::string& cell) {
  return static_cast<std::size_t>(std::count_if(
      cell.begin(), cell.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The name of the Doppler shift's and the width's column in the table.
std::string TableName(std::string_view name, std::string_view shiftUnit) {
  std::string text(name);
  if (!shiftUnit.empty() && (name == "doppler_shift" || name == "spectral_width"))
    text.append(" (").append(shiftUnit).append(")");
  return text;
}

}  // namespace

void AppendNumber(std::string& out, double value) {
  if (IsSmallWhole(value)) {
    AppendInteger(out, static_cast<long>(value));
    return;
  }
  // std::to_chars with a precision writes exactly what printf writes for it, in the C locale.
  char text[kNumberRoom];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
  out.append(text, result.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string MomentCsvHeader(std::span<const MomentQuantity* const> quantities, bool withTime,
                            bool withPeaks) {
  std::string line;
  for (const std::string_view name : kRecordColumns) {
    line.append(name).append(",");
    if (withTime && name == kRecordColumns.front()) line.append(kTimeColumn).append(",");
  }
  if (withPeaks)
    for (const std::string_view name : kPeakColumns) line.append(name).append(",");
  for (const MomentQuantity* column : quantities) line.append(column->name).append(",");
  line.back() = '\n';
  return line;
}

void AppendMomentCsvRows(const FileMoments& moments, std::string& out) {
  // The time is the same on every row of a file: it goes into the text the rows start with.
  std::string file = CsvField(moments.file);
  if (moments.time) file.append(",").append(CsvField(moments.time->text));
  out.reserve(out.size() + moments.recordMoments.size() * (file.size() + 160));
  ForEachRow(moments, [&](const RecordPlace& place, const RowPeak* peak, const auto& cell) {
    out += file;
    ForEachPlaceNumber(place, peak, [&](std::string_view, int number) {
      out += ',';
      AppendInteger(out, number);
    });
    for (const MomentQuantity* column : moments.quantities) {
      out += ',';
      AppendCell(out, cell(column));
    }
    out += '\n';
  });
}

void AppendMomentJsonRows(const FileMoments& moments, std::string& out) {
  std::string file = JsonFileMembers(moments.file);
  if (moments.time) {
    file.append(",\"").append(kTimeColumn).append("\":");
    file.append(moments.time->number ? moments.time->text : nlohmann::json(moments.time->text).dump());
  }
  out.reserve(out.size() + moments.recordMoments.size() * (file.size() + 330));
  ForEachRow(moments, [&](const RecordPlace& place, const RowPeak* peak, const auto& cell) {
    out += '{';
    out += file;
    ForEachPlaceNumber(place, peak, [&](std::string_view name, int number) {
      out.append(",\"").append(name).append("\":");
      AppendInteger(out, number);
    });
    for (const MomentQuantity* column : moments.quantities) {
      out.append(",\"").append(column->name).append("\":");
      AppendJsonValue(out, cell(column));
    }
    out += "}\n";
  });
}

void AppendMomentTable(const FileMoments& moments, std::string_view shiftUnit, std::string& out) {
  const bool peaks = moments.peakSlots > 0;
  const std::size_t columns = kRecordColumns.size() + (moments.time ? 1 : 0) +
                              (peaks ? kPeakColumns.size() : 0) + moments.quantities.size();
  // Every cell's text first: the widths come from them.
  std::vector<std::string> cells;
  cells.reserve((moments.recordMoments.size() + 1) * columns);
  const auto addFileCells = [&](std::string_view file, std::string_view time) {
    cells.emplace_back(file);
    if (moments.time) cells.emplace_back(time);
  };
  addFileCells(kRecordColumns.front(), kTimeColumn);
  for (const std::string_view name : std::span(kRecordColumns).subspan(1)) cells.emplace_back(name);
  if (peaks)
    for (const std::string_view name : kPeakColumns) cells.emplace_back(name);
  for (const MomentQuantity* column : moments.quantities) cells.push_back(TableName(column->name, shiftUnit));
  ForEachRow(moments, [&](const RecordPlace& place, const RowPeak* peak, const auto& cell) {
    addFileCells(moments.file, moments.time ? std::string_view(moments.time->text) : std::string_view());
    ForEachPlaceNumber(place, peak, [&](std::string_view, int number) {
      cells.emplace_back();
      AppendInteger(cells.back(), number);
    });
    for (const MomentQuantity* column : moments.quantities) {
      cells.emplace_back();
      AppendCell(cells.back(), cell(column));
    }
  });
  std::vector<std::size_t> widths(columns, 0);
  for (std::size_t c = 0; c < cells.size(); ++c)
    widths[c % columns] = std::max(widths[c % columns], ShownWidth(cells[c]));
  // The texts to the left: the file, and a time that is not a number.
  const std::size_t leftAligned = moments.time && !moments.time->number ? 2 : 1;
  for (std::size_t row = 0; row < cells.size(); row += columns) {
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string& cell = cells[row + c];
      const std::size_t pad = widths[c] - ShownWidth(cell);
      if (c > 0) out.append(2, ' ');
      if (c < leftAligned) {
        out.append(cell).append(pad, ' ');
      } else {
        out.append(pad, ' ').append(cell);
      }
    }
    out += '\n';
  }
}

}  // namespace orrimap::cli
