#pragma once
// The progress of a batch on one line of standard error, updated in place: files done of the
// total, the rate and the time left.
#include <chrono>
#include <cstddef>
#include <string>

namespace orrimap::cli {

// "37/1000 files, 12.5 files/s, 1 min 17 s left": the text of the line after `done` files in
// `elapsed` (no rate nor time left before the first file is done).
std::string ProgressText(std::size_t done, std::size_t total, std::chrono::duration<double> elapsed);

class ProgressLine {
 public:
  // Shown only when `shown` (the caller's check that standard error is a terminal and that
  // --quiet was not given); otherwise every call does nothing.
  ProgressLine(std::size_t total, bool shown);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Redraws the line for `done` files; at most a few times a second, and always for the last.
  void Update(std::size_t done);
  // Takes the line away (before other text is printed to the terminal); the next Update
  // draws it again.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::size_t total_;
  bool shown_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
};

// Whether standard error, or standard output, is a terminal.
bool StandardErrorIsATerminal();
bool StandardOutputIsATerminal();

}  // namespace orrimap::cli
