#include "data/synthetic_spectrum.h"

#include <limits>
#include <stdexcept>

#include "base/safe_file.h"
#include "data/spectrum_bytes.h"
#include "data/spectrum_dataset.h"
#include "data/split_mix64.h"

namespace orrimap {
namespace {

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559,
              "the generator relies on IEEE 754 arithmetic");

// Uniform in [-1, 1).
double Symmetric(SplitMix64& random) { return 2.0 * random.Uniform() - 1.0; }

// Roughly standard normal, bounded to +-3.46: the centred sum of four uniforms, scaled to unit
// variance. Bounded noise keeps every value of the file positive.
double Bell(SplitMix64& random) {
  double sum = random.Uniform() + random.Uniform() + random.Uniform() + random.Uniform();
  return (sum - 2.0) * 1.7320508075688772;
}

// e^x for -700 <= x <= 700 (0 below), from basic operations only, so the result does not
// depend on the platform's mathematical library: the Taylor series of e^(x / 1024), whose
// argument is small, squared ten times.
double Exp(double x) {
  if (x < -700.0) return 0.0;
  if (x > 700.0) throw std::out_of_range("exponent too large");
  const double y = x / 1024.0;
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term = term * y / n;
    sum += term;
  }
  for (int i = 0; i < 10; ++i) sum = sum * sum;
  return sum;
}

double Pow10(double exponent) { return Exp(exponent * 2.302585092994046); }

// Position of a height (or data set) within its range: 0 for the first, 1 for the last.
double Fraction(int index, int count) { return count > 1 ? double(index - 1) / double(count - 1) : 0.0; }

void CheckOptions(const SynthOptions& options) {
  if (options.nsets < 1 || options.nsets > kMaxSets || options.nhts < 1 || options.nhts > kMaxHeights)
    throw std::invalid_argument("nsets and nhts must each lie in 1.." + std::to_string(kMaxSets));
}

}  // namespace

std::string SyntheticHeader(const SynthOptions& options) {
  std::string text = "ORRIMAP synthetic spectrum nsets=" + std::to_string(options.nsets) +
                     " nhts=" + std::to_string(options.nhts) + " seed=" + std::to_string(options.seed);
  text.resize(kHeaderBytes, ' ');
  return text;
}

double SyntheticLineCentre(const SynthOptions& options, int set, int height) {
  // The middle of the band (zero Doppler shift) is between points 128 and 129.
  return 128.5 + 56.0 * (Fraction(height, options.nhts) - 0.5) + 20.0 * (Fraction(set, options.nsets) - 0.5);
}

double SyntheticLineWidth(const SynthOptions& options, int height) {
  return 3.0 + 6.0 * Fraction(height, options.nhts);
}

std::vector<float> SyntheticSpectrumValues(const SynthOptions& options) {
  CheckOptions(options);
  std::vector<float> values;
  values.reserve(std::size_t(options.nsets) * std::size_t(options.nhts) * kPointsPerRecord);
  SplitMix64 random(options.seed);
  for (int set = 1; set <= options.nsets; ++set) {
    for (int height = 1; height <= options.nhts; ++height) {
      const double up = Fraction(height, options.nhts);
      const double centre =
          SyntheticLineCentre(options, set, height) + kSynthCentreJitter * Symmetric(random);
      const double width = SyntheticLineWidth(options, height);
      // The echo weakens with height, from about 1e4.7 down to 1e2.7; the noise floor lies
      // between about 1e-1.1 and 1e-1.9.
      const double amplitude = Pow10(4.7 - 2.0 * up + 0.2 * Symmetric(random));
      const double floorLevel = Pow10(-1.2 - 0.6 * up + 0.1 * Symmetric(random));
      for (int point = 1; point <= kPointsPerRecord; ++point) {
        const double offset = (point - centre) / width;
        const double line = amplitude * Exp(-0.5 * offset * offset);
        // Multiplicative noise, between about 0.42 and 2.38 times the clean value.
        const double noise = Exp(0.25 * Bell(random));
        values.push_back(static_cast<float>((floorLevel + line) * noise));
      }
    }
  }
  return values;
}

std::vector<std::uint8_t> SyntheticSpectrumFile(const SynthOptions& options) {
  const std::vector<float> values = SyntheticSpectrumValues(options);
  return SpectrumFileBytes(values, options.header ? SyntheticHeader(options) : std::string());
}

void WriteSyntheticSpectrumFile(const std::string& path, const SynthOptions& options, WhenExists whenExists) {
  // An existing file is refused before anything is made; the commit checks again, in one step
  // with putting the file in place.
  SafeFileWriter out(path, {}, whenExists);
  const std::vector<std::uint8_t> bytes = SyntheticSpectrumFile(options);
  WriteAll(out.fd(), bytes.data(), bytes.size(), path);
  out.Commit();
}

}  // namespace orrimap
