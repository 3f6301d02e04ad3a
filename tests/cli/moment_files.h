#pragma once
// What the tests of moments share: a file of four records whose moments are known, and the
// readers of its CSV and of its lines.
#include <array>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/data_support/spectrum_files.h"

namespace orrimap::cli_test {

// A record of `floor` with the given points changed.
inline std::function<float(int, int)> Floor(float floor, std::map<int, float> points) {
  return [=](int, int p) { return points.count(p) ? points.at(p) : floor; };
}

// Four records of known moments, 2 data sets x 2 heights:
//  1. a line of 100, 200, 100 at points 128..130 on a floor of 1: the 253 floor points are the
//     noise (N = Nmax = 1, no spread), the line is the region, s = 99, 199, 99 at x = 0, 1, 2:
//     P = 397, shift 1, width^2 = 198/397, no skew, kurtosis 397/198;
//  2. all 2: all noise, no signal;
//  3. all 0: no signal and a noise level of 0;
//  4. the same line across the ends (255, 256, 1) on a floor of 1 with -1 at point 100: the noise
//     is the floor and the -1 (N = 251/253, Nmax 1, std sqrt(1008)/253), the region wraps, its
//     moments around x = 127, 128, 129 with s = v - N.
inline test_support::SpectrumFileContent KnownRecords() {
  const std::array<std::function<float(int, int)>, 4> records{
      Floor(1, {{128, 100}, {129, 200}, {130, 100}}), Floor(2, {}), Floor(0, {}),
      Floor(1, {{255, 100}, {256, 200}, {1, 100}, {100, -1}})};
  return test_support::SpectrumFileContent::Of(
      4, [&](int r, int p) { return records[std::size_t(r - 1)](r, p); });
}

// RFC 4180: fields separated by commas, a quoted field with doubled quotes inside.
inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else {
      field += c;
    }
  }
  return rows;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace orrimap::cli_test
