#pragma once
// Many files in one call: each file's work runs on one of several threads, and what it prints
// is kept until every file before it has been printed, so that the output comes in the order
// the files were given whatever order they finish in.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orrimap::cli {

// What one file's work leaves to print.
struct FileResult {
  int status = 0;                     // the file's exit status: 0 success, else a failure
  std::string out;                    // for standard output, as is
  std::vector<std::string> messages;  // for standard error, one a line
};

// One file's work, on any thread of the batch; `index` is the file's position in the list,
// from 0. It must not print: everything goes into its result.
using FileWork = std::function<FileResult(const std::string& file, std::size_t index)>;

struct BatchSettings {
  int jobs = 1;                    // threads working on files at once
  bool progress = false;           // the progress line on standard error (a terminal's)
  std::ostream* output = nullptr;  // where the files' output is printed; standard output when null
  // Printed before a file's output when another file's output came before it (the blank line
  // between info's blocks): between two outputs, never before the first, whichever files fail.
  std::string separator{};
};

// Runs `work` for every file, `settings.jobs` at a time, and prints each result in the files'
// order as soon as the files before it are printed: its output to standard output (or to
// settings.output, after settings.separator when an output came before it), each message to
// standard error as "FILE: message". A result is freed once printed, and no thread runs more than
// a few files ahead of the printing, so memory does not grow with the number of files. A failure
// of `work` that escapes it counts as that file's failure, never stops the others. Returns 0 when
// every file succeeded, else 1.
int RunBatch(const std::vector<std::string>& files, const BatchSettings& settings, const FileWork& work);

// One output of all the files: RunBatch, but `inOrder(index)` runs on the calling thread for each
// file whose work succeeded, in the files' order, before its result is printed (to write what
// the work left, in a place of the caller's for that index, into the output). What it throws is
// that file's failure. The first failure ends the batch: no file after it is started, and none
// after it printed. The threads run at most a few files (eight) ahead of `inOrder`, whatever
// the number of threads: each waiting file holds what its work left. Returns 0 when every file
// succeeded, else 1.
int RunBatchInOrder(const std::vector<std::string>& files, const BatchSettings& settings,
                    const FileWork& work, const std::function<void(std::size_t index)>& inOrder);

// Runs `task` on the thread that called RunBatch and returns once it is done, passing on what
// it throws: for what may be used from one thread only (Qt's widgets). Outside the threads of a
// batch it runs `task` at once.
void OnBatchThread(const std::function<void()>& task);

// One file's work done as a single-file command does it, its output into a buffer and its
// messages (PrintError and every message shown through StderrMessages) kept: `body` writes to
// the stream it is given and returns the exit status; what it throws is reported as
// RunReportingFailures reports it.
FileResult CaptureFileWork(const std::function<int(std::ostream& out)>& body);

}  // namespace orrimap::cli
