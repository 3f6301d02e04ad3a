#pragma once
// Spectra of known moments for the tests of the windows and of render: a Gaussian line on a flat
// floor around the periodic Doppler axis, and a published 32-point sample spectrum whose noise
// and first peak are known.
#include <array>
#include <cmath>

namespace orrimap::test_support {

// Point p (1..256) of a Gaussian line of the given amplitude, centre (a point number,
// fractional) and standard deviation in points on a flat floor; the distance to the centre is
// taken the short way round the axis. Its Doppler shift is centre - 128 and its width sigma,
// as closely as the noise estimate lets the region reach into the tails.
inline double GaussianLineValue(int point, double floor, double amplitude, double centre, double sigma) {
  const double d = std::remainder(point - centre, 256.0);
  return floor + amplitude * std::exp(-d * d / (2.0 * sigma * sigma));
}

// The sample spectrum of a Hildebrand & Sekhon test of a widely used radar toolkit. Repeated 8
// times to 256 points: noise level 9.712963, noise maximum 11.67, the first peak's region
// points 18..22 (peak 20) with power 2202.418 and width 1.247835.
inline constexpr std::array<double, 32> kSampleSpectrum{
    11.089, 10.386, 11.081, 9.696, 9.21,  11.103, 9.425,   10.222,  8.393,   11.67,   9.632,
    10.096, 9.807,  10.374, 8.065, 8.682, 10.164, 320.206, 480.898, 640.818, 490.483, 318.578,
    9.682,  10.035, 9.134,  8.554, 9.274, 9.463,  9.501,   10.036,  9.211,   8.265};
inline double SampleSpectrumValue(int point) {
  return kSampleSpectrum[static_cast<std::size_t>((point - 1) % 32)];
}

}  // namespace orrimap::test_support
