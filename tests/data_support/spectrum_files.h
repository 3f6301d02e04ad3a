#pragma once
// Spectrum files built by the test from their values; the bytes come from the core's own writer
// (data/spectrum_bytes.h). Plain files written and read back whole come with them.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/whole_files.h"

namespace orrimap::test_support {

inline std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline float FromBits(std::uint32_t u) { return std::bit_cast<float>(u); }

// A value at record `record`, point `point`, numbered from 1.
struct PointValue {
  int record;
  int point;
  float value;
};

// The values of a spectrum file as bit patterns, so that any pattern can be written (NaN
// payloads, -0.0). The header block, when present, holds quiet NaNs: a load that read it as
// data would fail.
struct SpectrumFileContent {
  bool header = false;
  std::vector<std::uint32_t> words;  // record r, point p at (r - 1) x 256 + (p - 1)

  // `records` records, every point holding `bits`.
  static SpectrumFileContent Filled(int records, std::uint32_t bits, bool header = false);
  // `records` records, point p of record r holding value(r, p).
  static SpectrumFileContent Of(int records, const std::function<float(int r, int p)>& value,
                                bool header = false);

  std::uint32_t& At(int record, int point);
  SpectrumFileContent& Set(const std::vector<PointValue>& changes);
  std::vector<std::uint8_t> Bytes() const;
};

// `records` records of `fill` with the given points changed, as file bytes.
std::vector<std::uint8_t> SpectrumBytes(int records, float fill, const std::vector<PointValue>& changes = {},
                                        bool header = false);

// Writes `content` as `name` in `dir` and returns the file's full name.
std::string WriteSpectrum(const TempDir& dir, const std::string& name, const SpectrumFileContent& content);
// A file of `size` bytes, all zero (0.0 as data), as `name` in `dir`; returns its full name.
std::string WriteZeros(const TempDir& dir, const std::string& name, std::uintmax_t size);

}  // namespace orrimap::test_support
