/*
 * Formats messages and failures and sends them to standard error, or into the current thread's
 * capture when there is one. StderrMessages and RunReportingFailures both go through PrintError,
 * so a single capture collects the output of either.
 */
#include "cli/cli_messages.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <system_error>

namespace orrimap::cli {

void StderrMessages::ShowMessage(const std::string& text) { PrintError(text); }

bool StderrMessages::AskYesNo(const std::string&) { return answer_; }

namespace {
thread_local CapturedErrors* capture = nullptr;
}  // namespace

CapturedErrors::CapturedErrors() : outer_(capture) { capture = this; }

// Puts back the capture that was active before, so captures on one thread must end in the reverse
// order of their creation.
CapturedErrors::~CapturedErrors() { capture = outer_; }

void PrintError(const std::string& text) {
  if (capture) {
    capture->lines.push_back(MessageOnOneLine(text));
    return;
  }
  std::cerr << MessageOnOneLine(text) << '\n' << std::flush;
}

void FlushStandardOutput() {
  std::cout.flush();
  // Saved before the checks and the building of the exception can change it; EIO stands in when it
  // is 0.
  const int error = errno;
  if (!std::cout || std::ferror(stdout))
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(),
                            "Cannot write to standard output");
}

std::string ErrorText(const std::string& reason) { return "Error: " + reason; }

std::string FailureText(const std::exception& failure) {
  if (const auto* exists = dynamic_cast<const OutputExists*>(&failure))
    return ErrorText(exists->Target() + " already exists; nothing written (use --force to overwrite it).");
  return ErrorText(failure.what());
}

int RunReportingFailures(const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    PrintError(FailureText(e));
  }
  return kExitFailure;
}

}  // namespace orrimap::cli
