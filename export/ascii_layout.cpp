// The lines of the ASCII export file: each line is formatted whole into a buffer and handed
// to the sink in one piece.
#include "export/ascii_layout.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "data/spectrum_dataset.h"
#include "export/export_messages.h"
#include "export/export_number.h"

namespace orrimap {

namespace {

// PutField fills one leading space and then the number, and the row and column loops step by this
// width.
static_assert(kFieldWidth == 1 + kNumberWidth);

// The null test comes first, and the message then reports 0 loaded records whatever NRec says.
void CheckRange(const SpectrumDataSet& ds, RecordRange range) {
  if (ds.Records() == nullptr || range.FirstRec < 1 || range.FirstRec > range.LastRec ||
      range.LastRec > ds.NRec)
    throw std::out_of_range("Export range: records " + std::to_string(range.FirstRec) + ".." +
                            std::to_string(range.LastRec) + " are not all among the " +
                            std::to_string(ds.Records() ? ds.NRec : 0) + " loaded records");
}

inline void PutField(char* out, long double value) {
  out[0] = ' ';
  FormatExportNumber(value, out + 1);
}

inline void PutLineEnd(char* out) {
  out[0] = '\r';
  out[1] = '\n';
}

}  // namespace

// Both floats are widened before the subtraction, so the difference is not rounded to single
// precision. With extremes 2 and 10 the divisor is 8 under ForceMinTo0, otherwise 10.
long double Divisor(const TSaveOptions& options, float minVal, float maxVal) {
  const long double max = maxVal;
  return options.ForceMinTo0 ? max - static_cast<long double>(minVal) : max;
}

// The shift must precede the division for the maximum to land on 1: with minimum 2 and divisor 8,
// 4 becomes 0.25 and 10 becomes 1.
long double WrittenValue(float v, const TSaveOptions& options, float minVal, long double divisor) {
  long double x = v;
  if (options.ForceMinTo0) x -= static_cast<long double>(minVal);
  if (options.Normalized) x /= divisor;
  return x;
}

// A zero divisor arises when the maximum is 0 or, under ForceMinTo0, equals the minimum. Without
// Normalized it is accepted, since WrittenValue then never divides.
void CheckDivisor(const TSaveOptions& options, long double divisor) {
  if (options.Normalized && divisor == 0.0L) throw ExportError(export_messages::kZeroDivisor);
}

void WriteRows(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
               const TSaveOptions& options) {
  // Both checks run before the first Write, so a refused export sends nothing to the sink.
  CheckRange(ds, range);
  CheckDivisor(options, divisor);
  std::vector<char> line(kRowLineBytes);
  for (int r = range.FirstRec; r <= range.LastRec; ++r) {
    const SpectrumRecord& record = ds.Records()[r - 1];
    char* field = line.data();
    for (float v : record) {
      PutField(field, WrittenValue(v, options, ds.MinVal, divisor));
      field += kFieldWidth;
    }
    PutLineEnd(field);
    out.Write(line.data(), line.size());
  }
}

void WriteColumns(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
                  const TSaveOptions& options) {
  CheckRange(ds, range);
  CheckDivisor(options, divisor);
  // Both ends count: records 3..5 give n = 3 and a line of three fields plus CR LF.
  const std::size_t n = static_cast<std::size_t>(range.LastRec - range.FirstRec + 1);
  std::vector<char> line(n * kFieldWidth + 2);
  const SpectrumRecord* first = ds.Records() + (range.FirstRec - 1);
  // The transpose of WriteRows: line p + 1 holds that point of each record in the range.
  for (int p = 0; p < kPointsPerRecord; ++p) {
    char* field = line.data();
    for (std::size_t i = 0; i < n; ++i) {
      PutField(field, WrittenValue(first[i][static_cast<std::size_t>(p)], options, ds.MinVal, divisor));
      field += kFieldWidth;
    }
    PutLineEnd(field);
    out.Write(line.data(), line.size());
  }
}

}  // namespace orrimap
