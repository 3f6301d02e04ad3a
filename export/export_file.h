#pragma once
// The export command behind SAVE: the checks, the overwrite question, then the file (or
// standard output).
#include "export/save_options.h"

namespace orrimap {

class SpectrumDataSet;
class UserMessages;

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
// "File Saved." is the caller's to show on Written. The texts and ExportError are in
// export/export_messages.h.
ExportOutcome ExportAscii(const SpectrumDataSet& ds, const TSaveOptions& options, UserMessages& messages);

// Writes the export to standard output instead of a file (no question asked); the same
// checks and errors as ExportAscii, standard output is flushed but stays open.
void ExportAsciiToStdout(const SpectrumDataSet& ds, const TSaveOptions& options);

}  // namespace orrimap
