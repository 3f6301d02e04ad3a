#pragma once
// Synthetic spectrum files for trying the viewer and the command-line companion without
// observation data: one Doppler-like line (a Gaussian) per record over a positive noise floor,
// its centre drifting with height and data set. The file is the one the reader expects:
// an optional 128-byte header block, then NSets x NHts records of 256 big-endian float32
// values. The same options give the same bytes on every machine: the random numbers and the
// exponential are this file's own, built from integer and basic IEEE double arithmetic.
#include <cstdint>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "data/spectrum_bytes.h"

namespace orrimap {

struct SynthOptions {
  int nsets = 15;       // data sets, 1..50
  int nhts = 15;        // heights per data set, 1..50
  bool header = false;  // write the 128-byte header block first
  std::uint64_t seed = 1;
};

// The kHeaderBytes header bytes: "ORRIMAP synthetic spectrum nsets=.. nhts=.. seed=.." padded with
// spaces.
std::string SyntheticHeader(const SynthOptions& options);

// The values of the file in record order (record r, point p at (r - 1) x 256 + p - 1).
// Every value is finite and strictly positive. Throws std::invalid_argument when a dimension
// lies outside 1..50.
std::vector<float> SyntheticSpectrumValues(const SynthOptions& options);

// The whole file: the header block when asked for, then every value big-endian.
std::vector<std::uint8_t> SyntheticSpectrumFile(const SynthOptions& options);

// The noise-free centre of the line of data set `set` and height `height` (numbered from 1),
// as a point number in 1..256 (fractional). It moves up the band with height and, less, with
// the data set. A record's own centre differs from it by at most kSynthCentreJitter points.
double SyntheticLineCentre(const SynthOptions& options, int set, int height);
constexpr double kSynthCentreJitter = 1.0;
// The line's standard deviation in points at that height: wider higher up.
double SyntheticLineWidth(const SynthOptions& options, int height);

// Writes SyntheticSpectrumFile(options) to `path` through the safe writer (base/safe_file.h):
// a device, FIFO, socket or folder is refused (OutputRefused, or EISDIR). An existing file is
// replaced only with WhenExists::Replace; otherwise the call fails with OutputExists
// (std::errc::file_exists). Failures throw std::system_error with the system's reason; an
// existing file then keeps its content, and no temporary file is left.
void WriteSyntheticSpectrumFile(const std::string& path, const SynthOptions& options,
                                WhenExists whenExists = WhenExists::Refuse);

}  // namespace orrimap
