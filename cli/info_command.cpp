// orrimap-cli info: loads a spectrum file as the viewer does and prints what the load found.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/file_command.h"
#include "cli/json_file_name.h"
#include "data/number_format.h"
#include "data/spectrum_dataset.h"

namespace orrimap::cli {
namespace {

// Filled by the parser through references and only read afterwards, so the files of a batch can
// share one object.
struct InfoOptions {
  BatchOptions batch;
  Dimensions dims;
  bool json = false;
};

// A single-precision value as a JSON number with 9 significant digits (enough to give back
// the same float), or null when it is not finite.
nlohmann::ordered_json JsonNumber(float value) {
  // snprintf would write "nan" or "inf" here, which the JSON parser rejects with an exception.
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  // Going through text keeps the output short: 0.1f becomes 0.100000001, where the widened double
  // would be dumped as 0.10000000149011612.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return nlohmann::ordered_json::parse(text);
}

// kNoSecondMin is a marker rather than a measured value, so it is tested before formatting and
// shown as "none".
void PrintText(const SpectrumDataSet& ds, int negatives, std::ostream& out) {
  out << "file: " << ds.FileName << '\n'
      << "records in file: " << ds.RecInFile << '\n'
      << "records loaded: " << ds.NRec << " (NSET " << ds.NSets << " x NHTS " << ds.NHts << ")\n"
      << "min: " << FormatScientific5(ds.MinVal) << '\n'
      << "max: " << FormatScientific5(ds.MaxVal) << '\n'
      << "second-lowest: "
      << (ds.SecondMinVal == kNoSecondMin ? std::string("none") : FormatScientific5(ds.SecondMinVal)) << '\n'
      << "negative values: " << negatives << '\n';
}

// ordered_json keeps the keys in the order they are assigned, so moving a line here changes the
// output.
void PrintJson(const SpectrumDataSet& ds, int negatives, std::ostream& stream) {
  nlohmann::ordered_json out;
  PutFileName(out, "file", ds.FileName);
  out["recInFile"] = ds.RecInFile;
  out["nsets"] = ds.NSets;
  out["nhts"] = ds.NHts;
  out["nrec"] = ds.NRec;
  out["min"] = JsonNumber(ds.MinVal);
  out["max"] = JsonNumber(ds.MaxVal);
  out["secondMin"] =
      ds.SecondMinVal == kNoSecondMin ? nlohmann::ordered_json(nullptr) : JsonNumber(ds.SecondMinVal);
  // The same rounded strings as the text output shows, beside the nine-digit numbers above.
  out["minText"] = FormatScientific5(ds.MinVal);
  out["maxText"] = FormatScientific5(ds.MaxVal);
  out["negativeCount"] = negatives;
  // One line, so that the output of many files can be collected as JSON lines.
  stream << out.dump() << '\n';
}

// May run for several files at once: the data set and messages are locals, and the options are
// only read. After a failed load it writes nothing to `out`, which the finish step of
// RunInfoOnFiles relies on.
int RunInfo(const std::string& file, const InfoOptions& options, std::ostream& out) {
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, options.dims, ds, messages)) return kExitFailure;
  const int negatives = ds.NegativeCount;
  errno = 0;
  if (options.json)
    PrintJson(ds, negatives, out);
  else
    PrintText(ds, negatives, out);
  return kExitOk;
}

int RunInfoOnFiles(const InfoOptions& options) {
  FileCommand command;
  command.work = [&](const std::string& file, const std::string&, std::ostream& out) {
    return RunInfo(file, options, out);
  };
  // Of several files: one block of text per file, a blank line between two; with --json one
  // line per file, a failed file's too.
  if (!options.json) command.separator = "\n";
  command.finish = [&](FileResult& result, const std::string& file, std::size_t) {
    if (options.json && result.status != kExitOk) result.out = JsonErrorLine(file, result.messages);
  };
  return RunFileCommand(options.batch, command);
}

}  // namespace

// The parser keeps references into the options after this function returns. The callback's copy of
// the shared pointer keeps them alive, while `status` belongs to the caller and must outlive the
// parse.
void AddInfoCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<InfoOptions>();
  auto* cmd = app.add_subcommand(
      "info",
      "Load a spectrum file as the viewer's Load/Disp does and print its full path, the records in the\n"
      "file, the records loaded, the minimum, maximum and second-lowest value and the number of\n"
      "negative values. The load's warnings and errors go to standard error, one per line.");
  AddBatchOptions(*cmd, options->batch);
  AddDimensionOptions(*cmd, options->dims);
  cmd->add_flag("--json", options->json,
                "Print one JSON object (keys file, recInFile, nsets, nhts, nrec, min, max, secondMin,\n"
                "minText, maxText, negativeCount) instead of 'key: value' lines; one line per file,\n"
                "a failed file's with keys file and error (its messages); a file name that is not\n"
                "UTF-8 has U+FFFD for its stray bytes in file, and its bytes in fileBase64");
  // Runs only when `info` was given on the command line; otherwise `status` is left as it was. The
  // batch options are checked together here, before any file is loaded.
  cmd->callback([options, &status] {
    CheckBatchOptions(options->batch);
    status = RunInfoOnFiles(*options);
  });
}

}  // namespace orrimap::cli
