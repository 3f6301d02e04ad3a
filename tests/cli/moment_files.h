#pragma once
// What the tests of moments share: a file of four records whose moments are known, a profile for
// the cleaning steps, the moments the layer computes of a file's records, and the readers of CSV
// and of lines.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "tests/data_support/spectral_lines.h"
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

// 2 data sets x 3 heights with what each cleaning step is for: ground clutter at zero shift
// (points 128 and 129), an interference line through every height (point 40), the echo drifting
// with height (a Gaussian line at 150 + 6 x height) and, in the second data set, a weaker second
// peak (at 215) that stays put.
inline test_support::SpectrumFileContent StepRecords() {
  return test_support::SpectrumFileContent::Of(6, [](int r, int p) {
    const int height = (r - 1) % 3 + 1;
    double v = test_support::GaussianLineValue(p, 1.0 + 0.01 * (p % 7), 200.0, 150.0 + 6 * height, 3.0);
    if (p == 128 || p == 129) v += 60;
    if (p == 40) v += 25;
    if (r > 3) v += test_support::GaussianLineValue(p, 0.0, 40.0, 215.0, 2.0);
    return static_cast<float>(v);
  });
}

// The moments of a file's records as the layer computes them under `options`, in profiles of
// `nhts`: what every command is held to.
inline DataSetMoments MomentsOfContent(const test_support::SpectrumFileContent& content, int nhts,
                                       const MomentOptions& options) {
  std::vector<SpectrumRecord> records(content.words.size() / kPointsPerRecord);
  for (std::size_t i = 0; i < content.words.size(); ++i)
    records[i / kPointsPerRecord][i % kPointsPerRecord] = test_support::FromBits(content.words[i]);
  return ComputeRecordsMoments(records, nhts, options);
}

// The names of the columns of a row of a record under `options`, or with `peaks` of a row of a peak.
inline std::vector<std::string> MomentColumns(const MomentOptions& options, bool peaks = false) {
  std::vector<std::string> names{"file", "record", "set", "height"};
  if (peaks) names.insert(names.end(), {"peak", "echo"});
  for (const MomentQuantity* q : peaks ? PeakQuantities() : GivenQuantities(options))
    names.emplace_back(q->name);
  return names;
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
