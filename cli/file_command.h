#pragma once
// How a command works on its files, chosen in one place for info, export, render and convert:
// one file as a single-file command has always run, or each of several files through the batch
// (RunBatch), in parallel and printed in the order given.
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/batch_run.h"

namespace orrimap::cli {

// One file's work: reads `file`, writes `out` (its output; empty for a command that writes no
// files), prints what goes to standard output to `stream` and returns the exit status. Its
// messages go through PrintError and StderrMessages; a failure may be thrown.
using WorkOnFile = std::function<int(const std::string& file, const std::string& out, std::ostream& stream)>;

struct FileCommand {
  // -o as given: the output of one file, or the folder of the outputs. None: not given (where
  // -o may be left out), and then each output lies beside its file.
  std::optional<std::string> out;
  // The name of a file's output among several, made from the file's name without its folder
  // ("run1.tl" to "run1.ASC"). Not set for a command that writes no files (info).
  std::function<std::string(const std::string& name)> outputName;
  // Every file's work.
  WorkOnFile work;
  // Optional: the work of a single-file run when it differs from a batch file's.
  WorkOnFile single;
  // Optional: the files in the order they are worked on and printed, made from those given once
  // they are known, before filesKnown (moments --time puts them in time order). Only for a
  // command that writes no files.
  std::function<std::vector<std::string>(const std::vector<std::string>& files)> arrange;
  // Optional, with `arrange`: the work of every file (instead of `work` and `single`), told the
  // file's place (from 0) in the order `arrange` made.
  std::function<int(const std::string& file, std::size_t index, std::ostream& stream)> workAt;
  // Optional: printed between two files' outputs in a batch (BatchSettings::separator).
  std::string separator;
  // Optional: a file's result in a batch, changed before it is printed (`index` from 0).
  std::function<void(FileResult& result, const std::string& file, std::size_t index)> finish;
  // Optional: runs the batch it is given once the outputs are planned (to start what every file
  // needs once, around it).
  std::function<int(const std::function<int()>& batch)> aroundBatch;
  // Optional: told every file to be worked on, once they are known and before any is read (to
  // refuse an output of the whole command that is one of them).
  std::function<void(const std::vector<std::string>& files)> filesKnown;
  // Optional: where what the files print to `stream` goes, in the files' order, instead of
  // standard output (one file of every file's output).
  std::ostream* print = nullptr;
};

// Whether a command that writes files runs on one file: one FILE, neither --files-from nor
// --shard, and -o naming a file (given, and not ending in "/"). A command that writes none runs
// on one file for one FILE alone (IsSingleFile).
bool RunsOnOneFile(const BatchOptions& batch, const std::optional<std::string>& out);

// Runs `command` on the files of `batch`:
//  - one file: its work as a single-file command, printing as it goes, the messages without the
//    file's name before them, standard output flushed at the end; a failure is printed as
//    FailureText reports it and gives 1;
//  - else the outputs are planned: in the folder -o names, or beside their files without -o.
//    Two files with one output, an output that is one of the files, or -o "-" are usage errors
//    (CLI::ValidationError, exit status 2) before anything is written; then the folder is made,
//    and every file's work runs in the batch, each file's failure its own. 0 when every file
//    succeeded, else 1.
int RunFileCommand(const BatchOptions& batch, const FileCommand& command);

}  // namespace orrimap::cli
