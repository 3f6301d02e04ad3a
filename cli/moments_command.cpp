// orrimap-cli moments: the noise, the signal and its moments of every record of spectrum files,
// one row per record, as a table, CSV or JSON Lines.
#include <atomic>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/file_command.h"
#include "cli/json_file_name.h"
#include "cli/moment_options.h"
#include "cli/moment_rows.h"
#include "cli/print_file.h"
#include "data/spectrum_dataset.h"
#include "moments/spectral_moments.h"

namespace orrimap::cli {
namespace {

struct MomentsCommandOptions {
  BatchOptions batch;
  Dimensions dims;
  MomentSettings settings;
  std::string format = "text";
  std::string out = "-";
  bool force = false;
};

MomentFormat FormatOf(const std::string& name) {
  if (name == "csv") return MomentFormat::Csv;
  if (name == "jsonl") return MomentFormat::JsonLines;
  return MomentFormat::Text;
}

int RunMoments(const std::string& file, const MomentsCommandOptions& o, std::ostream& stream) {
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  const std::vector<RecordMoments> records = ComputeDataSetMoments(ds, o.settings.options);
  const FileMoments moments{ds.FileName, ds.NHts, records};
  std::string text;
  switch (FormatOf(o.format)) {
    case MomentFormat::Text:
      AppendMomentTable(moments, o.settings.pointUnit, text);
      break;
    case MomentFormat::Csv:
      AppendMomentCsvRows(moments, text);
      break;
    case MomentFormat::JsonLines:
      AppendMomentJsonRows(moments, text);
      break;
  }
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  return kExitOk;
}

int RunMomentsOnFiles(const MomentsCommandOptions& o) {
  const MomentFormat format = FormatOf(o.format);
  PrintFile file;
  std::atomic<bool> someRead = false;
  FileCommand command;
  if (o.out != "-") command.print = &file.Stream();
  // Once the files are known: the output is opened (never one of them), then the CSV header
  // goes first, before any file's rows.
  command.filesKnown = [&](const std::vector<std::string>& files) {
    if (o.out != "-") file.Open(o.out, files, WhenExistsFor(o.force));
    if (format == MomentFormat::Csv) (command.print ? *command.print : std::cout) << MomentCsvHeader();
  };
  command.work = [&](const std::string& name, const std::string&, std::ostream& out) {
    const int status = RunMoments(name, o, out);
    if (status == kExitOk) someRead = true;
    return status;
  };
  // Of several files: a table per file, a blank line between two; with JSON Lines a failed
  // file's line, as info gives it.
  command.finish = [&](FileResult& result, const std::string& name, std::size_t index) {
    if (format == MomentFormat::JsonLines && result.status != kExitOk)
      result.out = JsonErrorLine(name, result.messages);
    else if (format == MomentFormat::Text && index > 0 && !result.out.empty())
      result.out.insert(0, "\n");
  };
  const int status = RunFileCommand(o.batch, command);
  // The output holds the rows of every file that was read: it is written when one was (or when
  // there was none to read), and left as it was when every file failed.
  if (file.IsOpen() && (status == kExitOk || someRead))
    return RunReportingFailures([&] {
      file.Commit();
      return status;
    });
  return status;
}

}  // namespace

void AddMomentsCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<MomentsCommandOptions>();
  auto* cmd = app.add_subcommand(
      "moments",
      "Load spectrum files as the viewer's Load/Disp does and print the spectral moments of every\n"
      "record, one row each: file, record, set, height, then noise_level, noise_max, noise_std,\n"
      "noise_points (Hildebrand & Sekhon), peak_point, left_point, right_point, signal_points (the\n"
      "signal region around the peak above the noise maximum), signal_power, snr_db, doppler_shift,\n"
      "spectral_width, skewness, kurtosis (over that region) and flags (1 no signal, 2 region too\n"
      "narrow, 4 region wraps across the ends, 8 negative value, 16 noise level not above 0).\n"
      "Numbers as %.9g; a quantity that is not defined is empty (null in JSON).");
  AddBatchOptions(*cmd, o->batch);
  AddDimensionOptions(*cmd, o->dims);
  AddMomentOptions(*cmd, o->settings);
  cmd->add_option("--format", o->format,
                  "'text' (an aligned table per file), 'csv' (a header line, then the rows) or\n"
                  "'jsonl' (one JSON object per row; a failed file's with keys file and error)")
      ->check(CLI::IsMember({"text", "csv", "jsonl"}))
      ->capture_default_str();
  cmd->add_flag("--force", o->force, "Overwrite OUT when it exists (else an existing OUT is refused)");
  cmd->add_option("-o,--output", o->out,
                  "File to write the rows of every file into instead of standard output ('-')")
      ->type_name("OUT");
  cmd->callback([o, &status] {
    CheckBatchOptions(o->batch);
    status = RunMomentsOnFiles(*o);
  });
}

}  // namespace orrimap::cli
