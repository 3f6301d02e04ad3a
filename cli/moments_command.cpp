// orrimap-cli moments: the noise, the signal and its moments of every record of spectrum files,
// one row per record (with --peaks one per peak found), as a table, CSV or JSON Lines.
#include <atomic>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/commands.h"
#include "cli/file_command.h"
#include "cli/files_in_time.h"
#include "cli/json_file_name.h"
#include "cli/moment_options.h"
#include "cli/moment_rows.h"
#include "cli/print_file.h"
#include "cli/time_option.h"
#include "data/spectrum_dataset.h"
#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"

namespace orrimap::cli {
namespace {

struct MomentsCommandOptions {
  BatchOptions batch;
  Dimensions dims;
  MomentSettings settings;
  std::string format = "text";
  std::string out = "-";
  bool force = false;
  TimeRule time;
  bool timed = false;  // --time given: the files in time order, each row with its file's time
  bool peaks = false;  // --peaks: a row per peak found, with the peak's own quantities
};

// The columns after the record's (and with --peaks the peak's): those the settings give, or the
// quantities of a peak.
std::vector<const MomentQuantity*> ColumnsOf(const MomentsCommandOptions& o) {
  return o.peaks ? PeakQuantities() : GivenQuantities(o.settings.options);
}

MomentFormat FormatOf(const std::string& name) {
  if (name == "csv") return MomentFormat::Csv;
  if (name == "jsonl") return MomentFormat::JsonLines;
  return MomentFormat::Text;
}

// `timed`: the file's time with --time, none without.
int RunMoments(const std::string& file, const MomentsCommandOptions& o, std::ostream& stream,
               const FileInTime* timed = nullptr) {
  const bool timeless = timed && !timed->time;
  // A name without a time is refused before the file is read; a file that is not there is
  // reported by the load, as everywhere, rather than by the reading of its modification time.
  if (timeless && o.time.source == TimeSource::kName) std::rethrow_exception(timed->failure);
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  if (timeless) std::rethrow_exception(timed->failure);
  const DataSetMoments computed = ComputeDataSetMoments(ds, o.settings.options);
  const std::vector<const MomentQuantity*> quantities = ColumnsOf(o);
  std::optional<TimeCell> time;
  if (timed) time = TimeCell{TimeCellText(*timed->time, o.time.source), o.time.source == TimeSource::kOrder};
  FileMoments moments{ds.FileName, ds.NHts, computed.records, quantities, time ? &*time : nullptr};
  if (o.peaks) {
    moments.peaks = computed.peaks;
    moments.peakSlots = computed.options.maxPeaks;
  }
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
    if (format == MomentFormat::Csv)
      (command.print ? *command.print : std::cout) << MomentCsvHeader(ColumnsOf(o), o.timed, o.peaks);
  };
  // With --time: every file's time first (a look at its modification time or its name), then the
  // files in time order through the same ordered run.
  std::vector<FileInTime> inTime;
  if (o.timed) {
    command.arrange = [&](const std::vector<std::string>& files) {
      inTime = InTimeOrder(files, o.time);
      std::vector<std::string> names;
      names.reserve(inTime.size());
      for (const FileInTime& f : inTime) names.push_back(f.file);
      return names;
    };
    command.workAt = [&](const std::string& name, std::size_t index, std::ostream& out) {
      const int status = RunMoments(name, o, out, &inTime[index]);
      if (status == kExitOk) someRead = true;
      return status;
    };
  }
  command.work = [&](const std::string& name, const std::string&, std::ostream& out) {
    const int status = RunMoments(name, o, out);
    if (status == kExitOk) someRead = true;
    return status;
  };
  // Of several files: a table per file, a blank line between two; with JSON Lines a failed
  // file's line, as info gives it.
  if (format == MomentFormat::Text) command.separator = "\n";
  command.finish = [&](FileResult& result, const std::string& name, std::size_t) {
    if (format == MomentFormat::JsonLines && result.status != kExitOk)
      result.out = JsonErrorLine(name, result.messages);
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
      "region of the record's echo above the noise maximum), signal_power, snr, doppler_shift,\n"
      "spectral_width, skewness, kurtosis (over that region), moment_flags, then peak_count (with\n"
      "--max-peaks above 1) and unfolded_shift (with --continuity on). With --peaks one row per peak\n"
      "found instead: file, record, set, height, peak (from 1, the strongest first), echo (1 for the\n"
      "record's echo, else 0), then the peak's peak_point ... kurtosis as above; no row for a record\n"
      "without a peak. moment_flags: 1 no signal, 2 region too narrow, 4 region wraps across the\n"
      "ends, 8 negative value, 16 noise level not above 0, 32 clutter removed, 64 interference\n"
      "removed, 128 noise minimum applied, 256 other peaks, 512 weaker peak chosen.\n"
      "Numbers as %.9g; a quantity that is not defined is empty (null in JSON). With --time the\n"
      "files come in time order and a column time follows file: the file's time in UTC as ISO 8601\n"
      "(2027-01-01T00:01:26Z), or its position for --time order.");
  AddBatchOptions(*cmd, o->batch);
  AddDimensionOptions(*cmd, o->dims);
  AddMomentOptions(*cmd, o->settings);
  AddTimeOption(*cmd, o->time);
  // Without --time nothing is sorted and no time is printed: no default to show.
  CLI::Option* time = cmd->get_option("--time");
  time->default_str("")->description(
      time->get_description() +
      ",\nand a column time follows file (without --time: the order given, no time)");
  cmd->add_option("--format", o->format,
                  "'text' (an aligned table per file), 'csv' (a header line, then the rows) or\n"
                  "'jsonl' (one JSON object per row; a failed file's with keys file and error)")
      ->check(CLI::IsMember({"text", "csv", "jsonl"}))
      ->capture_default_str();
  cmd->add_flag("--peaks", o->peaks,
                "One row per peak found, with its number, its echo mark and its own moments");
  cmd->add_flag("--force", o->force, "Overwrite OUT when it exists (else an existing OUT is refused)");
  cmd->add_option("-o,--output", o->out,
                  "File to write the rows of every file into instead of standard output ('-')")
      ->type_name("OUT");
  cmd->callback([o, cmd, &status] {
    CheckBatchOptions(o->batch);
    o->timed = cmd->count("--time") > 0;
    status = RunMomentsOnFiles(*o);
  });
}

}  // namespace orrimap::cli
