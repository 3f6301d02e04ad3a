#pragma once
// The ASCII export file: 15-character value fields (a space and a 14-character number),
// one record per line ("Row") or one point per line ("Column"), every line ending CR LF;
// and the values the fields hold.
#include "export/save_options.h"
#include "export/text_sink.h"

namespace orrimap {

class SpectrumDataSet;

constexpr int kFieldWidth = 15;                       // a space and the 14-character number
constexpr int kRowLineBytes = 256 * kFieldWidth + 2;  // 3842

// MaxVal - MinVal with "force min. to 0", else MaxVal; extended precision.
long double Divisor(const TSaveOptions& options, float minVal, float maxVal);
// v, minus MinVal when ForceMinTo0, divided by the divisor when Normalized.
long double WrittenValue(float v, const TSaveOptions& options, float minVal, long double divisor);
// Normalizing by a divisor of 0 would write nothing but infinities and NaNs: ExportError
// (kZeroDivisor) when Normalized and the divisor is 0.
void CheckDivisor(const TSaveOptions& options, long double divisor);

// The lines of records range.FirstRec..range.LastRec (1..NRec, checked: std::out_of_range)
// in one arrangement; CheckDivisor first, so nothing is written for a divisor of 0.
void WriteRows(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
               const TSaveOptions& options);
void WriteColumns(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
                  const TSaveOptions& options);

}  // namespace orrimap
