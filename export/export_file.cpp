// The export command: the checks, the overwrite question, then the file.
#include "export/export_file.h"

#include <string>
#include <vector>

#include "base/platform.h"
#include "base/safe_file.h"
#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "export/ascii_layout.h"
#include "export/export_messages.h"
#include "export/file_text_sink.h"

namespace orrimap {

namespace {

void RequireLoaded(const SpectrumDataSet& ds) {
  if (!ds.IsLoaded()) throw ExportError(export_messages::kNothingLoaded);
}

void WriteExport(TextSink& out, const SpectrumDataSet& ds, RecordRange range, long double divisor,
                 const TSaveOptions& options) {
  if (options.ByRow)
    WriteRows(out, ds, range, divisor, options);
  else
    WriteColumns(out, ds, range, divisor, options);
}

}  // namespace

ExportOutcome ExportAscii(const SpectrumDataSet& ds, const TSaveOptions& options, UserMessages& messages) {
  // The overwrite question comes before the range and divisor checks, so a Yes can still end in an
  // exception; the old file is untouched then, because no writer exists yet.
  RequireLoaded(ds);
  // Refused before the question: no answer makes a FIFO or the spectrum file itself a target.
  const std::vector<std::string> inputs{ds.FileName};
  CheckOutputTarget(options.SaveFileName, inputs);
  if (OutputTargetExists(options.SaveFileName) && !messages.AskYesNo(export_messages::kOverwrite))
    return ExportOutcome::Declined;
  // With 14 heights per set, set 2 and height 3, "1 Record" gives 14 x 1 + 3, so record 17 is both
  // ends of the range.
  const RecordRange range = GetRecordRange(options, ds.NHts, ds.NRec);
  const long double divisor = Divisor(options, ds.MinVal, ds.MaxVal);
  CheckDivisor(options, divisor);
  SafeFileWriter out(options.SaveFileName, inputs);
  FileTextSink file(out.fd(), options.SaveFileName);
  WriteExport(file, ds, range, divisor, options);
  // The sink may still hold up to 1 MiB in memory, so it is flushed before Commit; otherwise the
  // file put in place would lack its tail.
  file.Flush();
  out.Commit();
  return ExportOutcome::Written;
}

void ExportAsciiToStdout(const SpectrumDataSet& ds, const TSaveOptions& options) {
  RequireLoaded(ds);
  const RecordRange range = GetRecordRange(options, ds.NHts, ds.NRec);
  const long double divisor = Divisor(options, ds.MinVal, ds.MaxVal);
  // Range and divisor are settled before the first byte goes out, since text sent to standard
  // output cannot be taken back.
  CheckDivisor(options, divisor);
  FileTextSink out(platform::kStandardOutput, "standard output");
  WriteExport(out, ds, range, divisor, options);
  out.Flush();
}

}  // namespace orrimap
