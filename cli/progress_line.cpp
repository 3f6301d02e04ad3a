#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "base/platform.h"

namespace orrimap::cli {
namespace {

// "1 h 02 min", "3 min 07 s", "12 s".
std::string Duration(double seconds) {
  const long s = std::lround(seconds);
  char text[48];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s % 3600 / 60);
  else if (s >= 60)
    std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld s", s);
  return text;
}

constexpr std::chrono::milliseconds kRedrawInterval{200};

}  // namespace

std::string ProgressText(std::size_t done, std::size_t total, std::chrono::duration<double> elapsed) {
  std::string text = std::to_string(done) + "/" + std::to_string(total) + " files";
  const double seconds = elapsed.count();
  if (done == 0 || seconds <= 0.0) return text;
  const double rate = static_cast<double>(done) / seconds;
  char rateText[32];
  std::snprintf(rateText, sizeof rateText, ", %.1f files/s", rate);
  text += rateText;
  text += done < total ? ", " + Duration(static_cast<double>(total - done) / rate) + " left" : ", done";
  return text;
}

ProgressLine::ProgressLine(std::size_t total, bool shown) : total_(total), shown_(shown) {}

ProgressLine::~ProgressLine() {
  // The last state stays on the terminal, ended like any other line.
  if (drawn_) std::cerr << '\n' << std::flush;
}

void ProgressLine::Update(std::size_t done) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (drawn_ && done < total_ && now - lastDrawn_ < kRedrawInterval) return;
  // Back to the line's start, the text, then the rest of the old line erased. A line wider than
  // the terminal would wrap, and the return would then go back to its last row only.
  std::string text = ProgressText(done, total_, now - start_);
  const int columns = platform::TerminalColumns(platform::kStandardError);
  if (columns > 1 && text.size() >= static_cast<std::size_t>(columns))
    text.resize(static_cast<std::size_t>(columns - 1));
  std::cerr << '\r' << text << "\x1b[K" << std::flush;
  drawn_ = true;
  lastDrawn_ = now;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  std::cerr << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

bool StandardErrorIsATerminal() { return platform::IsTerminal(platform::kStandardError); }

bool StandardOutputIsATerminal() { return platform::IsTerminal(platform::kStandardOutput); }

}  // namespace orrimap::cli
