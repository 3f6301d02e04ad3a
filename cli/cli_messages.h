#pragma once
// How orrimap-cli reports: every message of the core goes to standard error on one line, in
// the order the viewer would show its message boxes.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "base/user_messages.h"

namespace orrimap::cli {

// Exit statuses of every subcommand.
constexpr int kExitOk = 0;       // success, warnings allowed
constexpr int kExitFailure = 1;  // load or export failure, operating-system failure
constexpr int kExitUsage = 2;    // bad command line

// Prints each message on its own line of standard error; a Yes/No question is not printed and
// gets the fixed answer given at construction (there is nobody to ask in batch work).
class StderrMessages : public UserMessages {
 public:
  explicit StderrMessages(bool answer = false) : answer_(answer) {}
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;

 private:
  bool answer_;
};

// Writes `text` to standard error as one line ("\r\n" become spaces).
void PrintError(const std::string& text);

// "Error: <reason>": the one place where the command line puts the word before a failure of its
// own (the core's messages carry it already, "Error:\r\nUnexpected file size.").
std::string ErrorText(const std::string& reason);

// How a failure that reaches the command line is reported: ErrorText of its reason; an existing
// output left alone (OutputExists) as "Error: OUT already exists; nothing written (use --force
// to overwrite it).", OUT named as given.
std::string FailureText(const std::exception& failure);

// The rule of --force for every command that writes files: with it an existing output is
// replaced (as answering Yes to the viewer's overwrite question does); without it, it is left
// alone and the command fails with OutputExists, reported by FailureText.
inline WhenExists WhenExistsFor(bool force) { return force ? WhenExists::Replace : WhenExists::Refuse; }

// While one lives, PrintError on this thread keeps each line (on one line, as printed) in
// `lines` instead of printing it: the messages of one file of a batch, printed later in the
// order the files were given. They nest; the innermost keeps the lines.
class CapturedErrors {
 public:
  CapturedErrors();
  ~CapturedErrors();
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;

  std::vector<std::string> lines;

 private:
  CapturedErrors* outer_;
};

// Hands what was printed to standard output to the system. Throws std::system_error ("Cannot
// write to standard output: <reason>") when it is refused (a full disk, a closed pipe). The
// reason is errno as the failed write left it: a caller sets errno to 0 before printing (the
// stream may have written, and failed, before this call).
void FlushStandardOutput();

// Runs a command body and returns its exit status. A failure of the operating system
// (std::system_error) or any other run-time failure is printed as FailureText reports it and
// gives kExitFailure.
int RunReportingFailures(const std::function<int()>& body);

}  // namespace orrimap::cli
