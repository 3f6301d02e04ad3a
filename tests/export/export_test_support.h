#pragma once
// Data sets and sinks for the export tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "export/ascii_layout.h"
#include "export/text_sink.h"

namespace orrimap::export_test {

// NSets x NHts records with value(r, p) at record r, point p; MinVal and MaxVal are the
// extremes; loaded under the name "run1.tl".
inline void Fill(SpectrumDataSet& ds, int nsets, int nhts, const std::function<float(int, int)>& value) {
  RecordedMessages messages;
  if (!ds.AllocateRecords(nsets, nhts, messages)) throw std::runtime_error("allocation refused");
  ds.MinVal = kMinStart;
  ds.MaxVal = kMaxStart;
  for (int r = 1; r <= ds.NRec; ++r)
    for (int p = 1; p <= 256; ++p) {
      float v = value(r, p);
      ds.Record(r)[static_cast<std::size_t>(p - 1)] = v;
      ds.MinVal = std::min(ds.MinVal, v);
      ds.MaxVal = std::max(ds.MaxVal, v);
    }
  ds.FileName = "run1.tl";
}

// Record r, point p holds r + p / 1000: every field tells where it came from.
inline float Tagged(int r, int p) { return static_cast<float>(r) + static_cast<float>(p) / 1000.0f; }

class StringSink : public TextSink {
 public:
  void Write(const char* data, std::size_t size) override {
    text.append(data, size);
    ++writes;
  }
  std::string text;
  int writes = 0;
};

// The lines of a text, each without its CR LF; fails the test on a line without one.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The 15-character field i (from 0) of a line.
inline std::string Field(const std::string& line, std::size_t i) {
  return line.substr(i * kFieldWidth, kFieldWidth);
}

}  // namespace orrimap::export_test
