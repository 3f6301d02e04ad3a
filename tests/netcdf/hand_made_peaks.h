#pragma once
// The moments of a data set with several peaks per record, written out by hand: what the
// writers must carry whatever the computation finds. Record r of step `step` has (r + step) mod 4
// peaks (none, one, two, all three slots), each value telling its record, peak and step apart;
// with three peaks the echo is the second (continuity chose a weaker one), otherwise the first;
// the second of three wraps across the ends, and with two the SNR is not defined.
#include <cmath>
#include <cstddef>
#include <limits>

#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"

namespace orrimap::test_support {

// The options of the hand-made moments: the defaults, three peaks.
inline MomentOptions HandMadePeakOptions() {
  MomentOptions options;
  options.maxPeaks = 3;
  return options;
}

inline PeakMoments HandMadePeak(int record, int k, int step, int count) {
  const double tell = record + 0.01 * k + 0.125 * step;
  PeakMoments p;
  p.peakPoint = 20 + 60 * k + record + step;
  p.leftPoint = p.peakPoint - 2;
  p.rightPoint = p.peakPoint + 1 + k;
  p.signalPoints = 4 + k;
  if (count == 3 && k == 1) {
    p.leftPoint = 250;
    p.rightPoint = 3;
    p.signalPoints = 10;
    p.wrapsAround = true;
  }
  p.signalPower = 1000.0 / (k + 1) + tell;
  p.snrDb = count == 2 ? std::numeric_limits<double>::quiet_NaN() : 20.0 - 5 * k + tell;
  p.dopplerShift = p.peakPoint - 128 + 0.25 + tell / 100;
  p.spectralWidth = 1.5 + k + tell / 100;
  p.skewness = 0.1 * k - 0.05 - tell / 1000;
  p.kurtosis = 3.0 + k + tell / 1000;
  return p;
}

inline DataSetMoments HandMadePeaks(int nsets, int nhts, int step = 0) {
  DataSetMoments m;
  m.options = HandMadePeakOptions();
  m.nsets = nsets;
  m.nhts = nhts;
  const std::size_t n = std::size_t(nsets * nhts);
  const std::size_t slots = std::size_t(m.options.maxPeaks);
  m.records.assign(n, RecordMoments{});
  m.peaks.assign(n * slots, PeakMoments{});
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < n; ++i) {
    const int record = int(i) + 1;
    const int count = (record + step) % 4;
    RecordMoments& r = m.records[i];
    r.noiseLevel = 2.0 + 0.5 * record;
    r.noiseMax = 4.0 + 0.5 * record;
    r.noiseStd = 0.25 * record;
    r.noisePoints = 200 - record;
    r.peakCount = count;
    for (int k = 0; k < count; ++k)
      m.peaks[i * slots + std::size_t(k)] = HandMadePeak(record, k, step, count);
    if (count == 0) {
      r.flags = kNoSignal;
      r.signalPower = r.snrDb = r.dopplerShift = r.spectralWidth = r.skewness = r.kurtosis = kNaN;
      r.unfoldedShift = kNaN;
      continue;
    }
    r.echoPeak = count == 3 ? 1 : 0;
    const PeakMoments& echo = m.peaks[i * slots + std::size_t(r.echoPeak)];
    r.peakPoint = echo.peakPoint;
    r.leftPoint = echo.leftPoint;
    r.rightPoint = echo.rightPoint;
    r.signalPoints = echo.signalPoints;
    r.signalPower = echo.signalPower;
    r.snrDb = echo.snrDb;
    r.dopplerShift = echo.dopplerShift;
    r.spectralWidth = echo.spectralWidth;
    r.skewness = echo.skewness;
    r.kurtosis = echo.kurtosis;
    r.unfoldedShift = echo.dopplerShift + 256;
    r.flags = static_cast<MomentFlags>(
        (count > 1 ? kOtherPeaks : 0) | (r.echoPeak > 0 ? kWeakerPeakChosen : 0) |
        (echo.wrapsAround ? kWrapsAround : 0) | (std::isnan(echo.snrDb) ? kNoiseNotPositive : 0));
  }
  return m;
}

}  // namespace orrimap::test_support
