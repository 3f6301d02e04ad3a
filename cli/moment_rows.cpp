#include "cli/moment_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "cli/json_file_name.h"
#include "moments/moment_columns.h"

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

std::string MomentCsvHeader() {
  std::string line;
  for (const std::string_view name : kRecordColumns) line.append(name).append(",");
  for (const MomentColumn& column : kMomentColumns) line.append(column.name).append(",");
  line.back() = '\n';
  return line;
}

void AppendMomentCsvRows(const FileMoments& moments, std::string& out) {
  const std::string file = CsvField(moments.file);
  out.reserve(out.size() + moments.records.size() * (file.size() + 160));
  for (std::size_t i = 0; i < moments.records.size(); ++i) {
    const RecordPlace place = PlaceOf(i, moments.nhts);
    out += file;
    out += ',';
    AppendInteger(out, place.record);
    out += ',';
    AppendInteger(out, place.set);
    out += ',';
    AppendInteger(out, place.height);
    for (const MomentColumn& column : kMomentColumns) {
      out += ',';
      AppendCell(out, column.value(moments.records[i]));
    }
    out += '\n';
  }
}

void AppendMomentJsonRows(const FileMoments& moments, std::string& out) {
  const std::string file = JsonFileMembers(moments.file);
  out.reserve(out.size() + moments.records.size() * (file.size() + 330));
  for (std::size_t i = 0; i < moments.records.size(); ++i) {
    const RecordPlace place = PlaceOf(i, moments.nhts);
    out += '{';
    out += file;
    out += ",\"record\":";
    AppendInteger(out, place.record);
    out += ",\"set\":";
    AppendInteger(out, place.set);
    out += ",\"height\":";
    AppendInteger(out, place.height);
    for (const MomentColumn& column : kMomentColumns) {
      out.append(",\"").append(column.name).append("\":");
      AppendJsonValue(out, column.value(moments.records[i]));
    }
    out += "}\n";
  }
}

void AppendMomentTable(const FileMoments& moments, std::string_view shiftUnit, std::string& out) {
  constexpr std::size_t kColumns = kRecordColumns.size() + kMomentColumns.size();
  // Every cell's text first: the widths come from them.
  std::vector<std::string> cells;
  cells.reserve((moments.records.size() + 1) * kColumns);
  for (const std::string_view name : kRecordColumns) cells.emplace_back(name);
  for (const MomentColumn& column : kMomentColumns) cells.push_back(TableName(column.name, shiftUnit));
  for (std::size_t i = 0; i < moments.records.size(); ++i) {
    const RecordPlace place = PlaceOf(i, moments.nhts);
    cells.emplace_back(moments.file);
    for (const int number : {place.record, place.set, place.height}) {
      cells.emplace_back();
      AppendInteger(cells.back(), number);
    }
    for (const MomentColumn& column : kMomentColumns) {
      cells.emplace_back();
      AppendCell(cells.back(), column.value(moments.records[i]));
    }
  }
  std::vector<std::size_t> widths(kColumns, 0);
  for (std::size_t c = 0; c < cells.size(); ++c)
    widths[c % kColumns] = std::max(widths[c % kColumns], ShownWidth(cells[c]));
  for (std::size_t row = 0; row < cells.size(); row += kColumns) {
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::string& cell = cells[row + c];
      const std::size_t pad = widths[c] - ShownWidth(cell);
      if (c == 0) {
        out.append(cell).append(pad, ' ');
      } else {
        out.append(2 + pad, ' ').append(cell);
      }
    }
    out += '\n';
  }
}

}  // namespace orrimap::cli
