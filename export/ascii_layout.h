#pragma once
// The ASCII export file: 15-character value fields (a space and a 14-character number),
// one record per line ("Row") or one point per line ("Column"), every line ending CR LF.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "export/save_options.h"

namespace orrimap {

class SpectrumDataSet;
class UserMessages;

constexpr int kFieldWidth = 15;
constexpr int kRowLineBytes = 256 * kFieldWidth + 2;  // 3842

// The number in exactly 14 characters: sign (space or "-", negative zero too), d.ddddd,
// "E", exponent sign, four exponent digits; six significant digits with halves rounded away
// from zero on the extended-precision value. "+Inf", "-Inf" and "Nan" are right-aligned.
// Writes 14 characters to out (no terminator).
void FormatExportNumber(long double value, char* out);
std::string FormatExportNumber(long double value);
// The same through the obvious road (printf of many digits, then rounding by hand): the
// reference the fast formatter is checked against.
std::string FormatExportNumberReference(long double value);

// MaxVal - MinVal with "force min. to 0", else MaxVal; extended precision.
long double Divisor(const TSaveOptions& options, float minVal, float maxVal);
// v, minus MinVal when ForceMinTo0, divided by the divisor when Normalized.
long double WrittenValue(float v, const TSaveOptions& options, float minVal, long double divisor);
// Normalizing by a divisor of 0 would write nothing but infinities and NaNs: ExportError
// (kZeroDivisor) when Normalized and the divisor is 0.
void CheckDivisor(const TSaveOptions& options, long double divisor);

// Where the text goes. Write throws std::system_error (with the system's reason) on failure.
class TextSink {
public:
  virtual ~TextSink() = default;
  virtual void Write(const char* data, std::size_t size) = 0;
};

// The lines of records range.FirstRec..range.LastRec (1..NRec, checked: std::out_of_range)
// in one arrangement; CheckDivisor first, so nothing is written for a divisor of 0.
void WriteRows(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
               const TSaveOptions& options);
void WriteColumns(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
                  const TSaveOptions& options);

// Raised for an export that cannot be done, with the text to show the user.
class ExportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class ExportOutcome { Written, Declined };

// The export command behind SAVE, after the options are collected:
//  1. nothing loaded: ExportError, nothing written;
//  2. an existing file (not a folder) of that name: asks "The file already exists.\r\nOverwrite?"
//     through `messages`; any answer but Yes ends here with Declined, nothing written;
//  3. the range (std::out_of_range when the selection leaves 1..NRec) and the divisor;
//     Normalized with a divisor of 0: ExportError (kZeroDivisor) before the file is created,
//     so an existing file keeps its content;
//  4. creates the file, writes rows or columns, closes it. A failure to create, write or
//     close throws std::system_error with the system's reason; the file is closed on every
//     path and keeps what was written before the failure.
// "File Saved." is the caller's to show on Written.
ExportOutcome ExportAscii(const SpectrumDataSet& ds, const TSaveOptions& options, UserMessages& messages);

// Writes the export to standard output instead of a file (no question asked); the same
// checks and errors as ExportAscii, standard output is flushed but stays open.
void ExportAsciiToStdout(const SpectrumDataSet& ds, const TSaveOptions& options);

namespace export_messages {
inline const char* const kOverwrite = "The file already exists.\r\nOverwrite?";
inline const char* const kSaved = "File Saved.";
inline const char* const kNothingLoaded =
    "Error:\r\nNo spectrum data is loaded.\r\nLoad a file with Load/Disp first.";
// The divisor is max. - min. with "force min. to 0" ticked (zero when all values are equal)
// and max. without it (zero when the largest value is 0).
inline const char* const kZeroDivisor =
    "Error:\r\nThe data cannot be normalized: the divisor is zero\r\n"
    "(max. - min. with \"force min. to 0\" ticked, max. without it).\r\n"
    "Choose \"Raw data\" or change \"force min. to 0\".";
}  // namespace export_messages

}  // namespace orrimap
