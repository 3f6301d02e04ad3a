/*
 * Declares the command-line options of a run over many files and turns the parsed values into a
 * file list and run settings. AddBatchOptions binds the options to the fields of a BatchOptions,
 * which must therefore outlive the parsing; the other functions read it afterwards.
 */
#include "cli/batch_options.h"

#include <iostream>

#include "base/platform.h"
#include "cli/file_list.h"
#include "cli/progress_line.h"

namespace orrimap::cli {

void AddBatchOptions(CLI::App& cmd, BatchOptions& o) {
  cmd.add_option("FILE", o.files,
                 "Spectrum files (a relative name is taken from the current folder); several are worked\n"
                 "on in parallel, printed in the order given, each message prefixed by its file's name");
  cmd.add_option("--files-from", o.filesFrom,
                 "Also work on the files named in LIST, one a line ('-': standard input)")
      ->type_name("LIST");
  cmd.add_option("--shard", o.shard,
                 "Keep only the K-th of N parts of the files (positions K, K+N, K+2N, ... of the\n"
                 "list): one part per task of a cluster's job array")
      ->type_name("K/N");
  cmd.add_option("-j,--jobs", o.jobs, "Files worked on at once (default: the number of cores)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
  cmd.add_flag("--quiet", o.quiet, "No progress line on a terminal");
}

// A list or a shard counts as a batch even if it yields one file, since that is not known before
// the list is read.
bool IsSingleFile(const BatchOptions& o) {
  return o.files.size() == 1 && o.filesFrom.empty() && o.shard.empty();
}

void CheckBatchOptions(const BatchOptions& o) {
  if (o.files.empty() && o.filesFrom.empty()) throw CLI::RequiredError("FILE (or --files-from)");
  // The parsed value is dropped here; BatchFiles parses the text again when it needs it.
  if (!o.shard.empty()) ParseShard(o.shard);
}

std::vector<std::string> BatchFiles(const BatchOptions& o) {
  std::vector<std::string> files = o.files;
  if (!o.filesFrom.empty()) {
    std::vector<std::string> listed = ReadFileList(o.filesFrom, std::cin);
    files.insert(files.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
  }
  // Cut after both sources are joined, so positions run on from the named files into the list: 2/3
  // of 7 files keeps the 2nd and the 5th.
  if (!o.shard.empty()) files = KeepShard(std::move(files), ParseShard(o.shard));
  return files;
}

BatchSettings BatchSettingsOf(const BatchOptions& o) {
  BatchSettings settings;
  settings.jobs = o.jobs > 0 ? o.jobs : platform::UsableCores();
  settings.progress = !o.quiet && StandardErrorIsATerminal();
  return settings;
}

}  // namespace orrimap::cli
