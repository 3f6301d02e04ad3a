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
//  2. the name checked as the safe writer checks it (base/safe_file.h), before any question: a
//     device, FIFO, socket or the loaded spectrum file itself is refused (OutputRefused), a
//     folder is std::system_error (EISDIR);
//  3. an existing file of that name (OutputTargetExists, base/safe_file.h): asks
//     "The file already exists.\r\nOverwrite?" through `messages`; any answer but Yes ends
//     here with Declined, nothing written;
//  4. the range (std::out_of_range when the selection leaves 1..NRec) and the divisor;
//     Normalized with a divisor of 0: ExportError (kZeroDivisor);
//  5. writes rows or columns to a temporary file beside the target, which replaces the target
//     only once whole, flushed and closed. A failure to create, write or close throws
//     std::system_error with the system's reason and the name.
// After every failure, and every answer but Yes, an existing file keeps its content byte for
// byte and no temporary file is left.
// "File Saved." is the caller's to show on Written. The texts and ExportError are in
// export/export_messages.h.
ExportOutcome ExportAscii(const SpectrumDataSet& ds, const TSaveOptions& options, UserMessages& messages);

// Writes the export to standard output instead of a file (no question asked); the same
// checks and errors as ExportAscii, standard output is flushed but stays open.
void ExportAsciiToStdout(const SpectrumDataSet& ds, const TSaveOptions& options);

}  // namespace orrimap
