// The moments as they are defined, one step after another, with nothing done for speed: the
// form ComputeRecordMoments and ComputeProfileMoments are held to. Each sum runs over the same
// numbers in the same order as there, so that the two agree bit for bit; everything else (the
// sort, the regions, the notches, the walk over the heights) is worked out afresh, plainly.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/portable_math.h"
#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"

namespace orrimap {
namespace {

constexpr int kCount = kPointsPerRecord;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Any point number counted on around the ends, as a point 1..256.
int Wrapped(int point) { return ((point - 1) % kCount + kCount) % kCount + 1; }

// A record's values (a copy, or the values as loaded) reached by any point number.
struct Values {
  std::vector<float> v;
  explicit Values(const SpectrumRecord& r) : v(r.begin(), r.end()) {}
  double operator()(int point) const { return v[std::size_t(Wrapped(point) - 1)]; }
  void Set(int point, double value) { v[std::size_t(Wrapped(point) - 1)] = static_cast<float>(value); }
};

struct Noise {
  double level = kNaN;
  double max = kNaN;
  double std = kNaN;
  int points = 0;
  int testPoints = 0;  // without the minimum
};

// Hildebrand & Sekhon: the sorted values, raised by -min when one is negative; k passes when
// k S2 <= (1 + 1/p) S1^2 with the sums of the k smallest worked out afresh. Without a minimum
// the first k that fails ends the noise at k - 1 points; with a minimum M (2..256) the test is
// not applied below M and the first k from M on that fails leaves max(k - 1, M) points.
Noise NoiseOf(const Values& values, int averages, int minNoisePoints) {
  std::vector<double> sorted(values.v.begin(), values.v.end());
  std::sort(sorted.begin(), sorted.end());
  const double rise = sorted[0] < 0.0 ? -sorted[0] : 0.0;
  const double c = 1.0 + 1.0 / averages;
  const auto passes = [&](int k) {
    double s1 = 0.0;
    double s2 = 0.0;
    for (int i = 0; i < k; ++i) {
      const double y = sorted[std::size_t(i)] + rise;
      s1 += y;
      s2 += y * y;
    }
    return double(k) * s2 <= c * (s1 * s1);
  };
  Noise noise;
  noise.testPoints = kCount;
  for (int k = 1; k <= kCount; ++k)
    if (!passes(k)) {
      noise.testPoints = k - 1;
      break;
    }
  const int minimum = std::clamp(minNoisePoints, 0, kCount);
  int n = noise.testPoints;
  if (minimum > 1) {
    n = kCount;
    for (int k = minimum; k <= kCount; ++k)
      if (!passes(k)) {
        n = std::max(k - 1, minimum);
        break;
      }
  }
  noise.points = n;
  if (n == 0) return noise;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += sorted[std::size_t(i)];
  noise.level = sum / n;
  noise.max = sorted[std::size_t(n - 1)] + 0.0;  // +0 for a zero of either sign
  double squares = 0.0;
  for (int i = 0; i < n; ++i)
    squares += (sorted[std::size_t(i)] - noise.level) * (sorted[std::size_t(i)] - noise.level);
  noise.std = std::sqrt(squares / n);
  return noise;
}

// A region in unwrapped point numbers first..last around its peak (1..256): below 1 or above
// 256 where it runs on across the ends, so that x = PointFrequency is continuous over it.
struct Region {
  int peak = 0;
  int first = 0;
  int last = 0;
  int Width() const { return last - first + 1; }
  bool Wraps() const { return first < 1 || last > kCount; }
};

// The moments of a region over the noise level; shift and width in points.
PeakMoments MomentsOf(const Values& at, const Region& r, double level) {
  double power = 0.0;
  for (int p = r.first; p <= r.last; ++p) power += at(p) - level;
  double sx = 0.0;
  for (int p = r.first; p <= r.last; ++p) sx += double(PointFrequency(p)) * (at(p) - level);
  const double m1 = sx / power;
  double m2 = 0.0;
  double m3 = 0.0;
  double m4 = 0.0;
  for (int p = r.first; p <= r.last; ++p) {
    const double s = at(p) - level;
    const double dx = double(PointFrequency(p)) - m1;
    m2 += dx * dx * s;
    m3 += dx * dx * dx * s;
    m4 += dx * dx * (dx * dx) * s;
  }
  const double variance = m2 / power;
  const double width = std::sqrt(variance);
  double shift = m1;  // folded by whole turns into [-127.5, 128.5)
  while (std::isfinite(shift) && shift < -127.5) shift += 256.0;
  while (std::isfinite(shift) && shift >= 128.5) shift -= 256.0;
  PeakMoments p;
  p.peakPoint = r.peak;
  p.leftPoint = Wrapped(r.first);
  p.rightPoint = Wrapped(r.last);
  p.signalPoints = r.Width();
  p.signalPower = power;
  p.snrDb = level > 0.0 ? 10.0 * std::log10(power / (256.0 * level)) : kNaN;
  p.dopplerShift = shift;
  p.spectralWidth = width;
  p.skewness = m3 / (power * variance * width);
  p.kurtosis = m4 / (power * variance * variance);
  p.wrapsAround = r.Wraps();
  return p;
}

// The region around the largest value, the first point of equal largest, while the values are
// above the noise maximum; none when the largest is not above it.
bool RegionOfLargest(const Values& at, double noiseMax, Region& r) {
  int peak = 1;
  for (int p = 2; p <= kCount; ++p)
    if (at(p) > at(peak)) peak = p;
  if (!(at(peak) > noiseMax)) return false;
  r = {peak, peak, peak};
  while (r.Width() < kCount && at(r.first - 1) > noiseMax) --r.first;
  while (r.Width() < kCount && at(r.last + 1) > noiseMax) ++r.last;
  return true;
}

// Every maximal run of points above the noise maximum, each in the numbers around its own peak
// (the smallest point number among its equal largest values).
std::vector<Region> RegionsAbove(const Values& at, double noiseMax) {
  std::vector<Region> regions;
  for (int start = 1; start <= kCount; ++start) {
    if (!(at(start) > noiseMax) || at(start - 1) > noiseMax) continue;
    int last = start;
    while (last - start + 1 < kCount && at(last + 1) > noiseMax) ++last;
    int peak = start;
    for (int p = start; p <= last; ++p)
      if (at(p) > at(peak) || (at(p) == at(peak) && Wrapped(p) < Wrapped(peak))) peak = p;
    const int turn = peak > kCount ? kCount : 0;
    regions.push_back({peak - turn, start - turn, last - turn});
  }
  return regions;
}

// The order of peaks: the larger value at the peak, then the larger power (a power that is not
// a number after every number), then the smaller peak point.
bool Stronger(const Values& at, const PeakMoments& a, const PeakMoments& b) {
  if (at(a.peakPoint) != at(b.peakPoint)) return at(a.peakPoint) > at(b.peakPoint);
  if (std::isnan(a.signalPower) != std::isnan(b.signalPower)) return std::isnan(b.signalPower);
  if (!std::isnan(a.signalPower) && a.signalPower != b.signalPower) return a.signalPower > b.signalPower;
  return a.peakPoint < b.peakPoint;
}

void SetRegionPoints(RecordMoments& m, const Region& r) {
  m.peakPoint = r.peak;
  m.leftPoint = Wrapped(r.first);
  m.rightPoint = Wrapped(r.last);
  m.signalPoints = r.Width();
  if (r.Wraps()) m.flags |= kWrapsAround;
}

// The peaks of a record, the strongest first, at most `most`; with none, m's flags and points.
std::vector<PeakMoments> PeaksOf(const Values& at, const Noise& noise, int minWidth, int most,
                                 RecordMoments& m) {
  std::vector<PeakMoments> peaks;
  Region largest;
  const bool signal = RegionOfLargest(at, noise.max, largest);
  if (most == 1) {
    if (signal && largest.Width() >= minWidth) peaks.push_back(MomentsOf(at, largest, noise.level));
  } else {
    for (const Region& r : RegionsAbove(at, noise.max))
      if (r.Width() >= minWidth) peaks.push_back(MomentsOf(at, r, noise.level));
    std::sort(peaks.begin(), peaks.end(),
              [&](const PeakMoments& a, const PeakMoments& b) { return Stronger(at, a, b); });
    if (peaks.size() > std::size_t(most)) peaks.resize(std::size_t(most));
  }
  if (!peaks.empty()) return peaks;
  if (!signal) {
    m.flags |= kNoSignal;
  } else {
    SetRegionPoints(m, largest);
    m.flags |= kTooNarrow;
  }
  return peaks;
}

// Points first..last replaced by the straight line between the points just outside, unless
// either is infinite.
bool Bridge(Values& c, int first, int last, std::vector<bool>& replaced) {
  const int qL = first - 1;
  const int qR = last + 1;
  const double cL = c(qL);
  const double cR = c(qR);
  if (!std::isfinite(cL) || !std::isfinite(cR)) return false;
  for (int q = first; q <= last; ++q) {
    const double t = double(q - qL) / double(qR - qL);
    // The straight line in decibels, where both ends are above 0.
    c.Set(q, cL > 0.0 && cR > 0.0 ? cL * portable::Exp(t * portable::Log(cR / cL)) : cL + (cR - cL) * t);
    replaced[std::size_t(Wrapped(q) - 1)] = true;
  }
  return true;
}

bool SteepFall(const Values& c, int from, int to) { return c(to) < c(from) / 2; }

bool NarrowLine(const Values& c, int p, double noiseMax) {
  const double v = c(p);
  return v > noiseMax && v >= c(p - 1) && v > c(p + 1) && std::min(c(p + 1), c(p + 2)) < v / 4 &&
         std::min(c(p - 1), c(p - 2)) < v / 4;
}

// One record of a profile on its way through the steps.
struct Record {
  Values c;
  std::vector<bool> replaced = std::vector<bool>(kCount, false);
  Noise loadedNoise;
  RecordMoments m;
  std::vector<PeakMoments> peaks;  // shifts and widths in points until the echo is taken
  explicit Record(const SpectrumRecord& loaded) : c(loaded) {}
};

void Clutter(Record& r, int most) {
  const Values& c = r.c;
  const double noiseMax = r.loadedNoise.max;
  if (most < 1) return;
  const double beside = std::sqrt(std::max(c(126), 0.0) * std::max(c(130), 0.0));
  if (!(c(128) > noiseMax && c(128) >= c(127) && c(128) >= c(129) && c(128) > 4 * beside)) return;
  // The core on each side: the point beside 128, then each next point q outward, up to `most`
  // points, that stands above the noise, with a steep fall into it from the point before, where
  // the spectrum still bends down in decibels.
  const auto core = [&](int step) {
    int points = 1;
    for (int k = 2; k <= most; ++k) {
      const int q = 128 + step * k;
      const int before = q - step;
      const bool bendsDown = c(before) * c(before) >= c(before - step) * c(q);
      if (!(c(q) > noiseMax && SteepFall(c, before, q) && bendsDown)) break;
      points = k;
    }
    return points;
  };
  if (Bridge(r.c, 128 - core(-1), 128 + core(+1), r.replaced)) r.m.flags |= kClutterRemoved;
}

void Interference(std::vector<Record>& profile) {
  const int heights = static_cast<int>(profile.size());
  if (heights < 3) return;
  std::vector<int> lines;
  for (int p = 1; p <= kCount; ++p) {
    int holding = 0;
    for (const Record& r : profile)
      if (!r.replaced[std::size_t(p - 1)] && NarrowLine(r.c, p, r.loadedNoise.max)) ++holding;
    if (holding >= 3 && 2 * holding > heights) lines.push_back(p);
  }
  for (Record& r : profile) {
    std::vector<bool> notch(kCount, false);
    for (const int p : lines) {
      // Every record with a peak at the line's point holds it, narrow or on an echo.
      const double v = r.c(p);
      if (r.replaced[std::size_t(p - 1)] || !(v > r.loadedNoise.max && v >= r.c(p - 1) && v > r.c(p + 1)))
        continue;
      int lo = r.c(p - 1) >= r.c(p) / 4 ? p - 1 : p;
      int hi = r.c(p + 1) >= r.c(p) / 4 ? p + 1 : p;
      for (int e = 0; e < 2 && SteepFall(r.c, hi, hi + 1); ++e) ++hi;
      for (int e = 0; e < 2 && SteepFall(r.c, lo, lo - 1); ++e) --lo;
      for (int q = lo; q <= hi; ++q) notch[std::size_t(Wrapped(q) - 1)] = true;
    }
    const auto in = [&](int q) { return bool(notch[std::size_t(Wrapped(q) - 1)]); };
    if (std::count(notch.begin(), notch.end(), true) == kCount) continue;
    bool bridged = false;
    for (int start = 1; start <= kCount; ++start) {
      if (!in(start) || in(start - 1)) continue;
      int last = start;
      while (in(last + 1)) ++last;
      if (Bridge(r.c, start, last, r.replaced)) bridged = true;
    }
    if (bridged) r.m.flags |= kInterferenceRemoved;
  }
}

double Apart(double a, double b) { return std::fabs(std::remainder(a - b, 256.0)); }

bool Continued(const std::vector<Record>& profile, int h, const PeakMoments& p) {
  for (const int n : {h - 1, h + 1}) {
    if (n < 0 || n >= static_cast<int>(profile.size())) continue;
    for (const PeakMoments& q : profile[std::size_t(n)].peaks) {
      const double wa = std::isnan(p.spectralWidth) ? 0.0 : p.spectralWidth;
      const double wb = std::isnan(q.spectralWidth) ? 0.0 : q.spectralWidth;
      if (Apart(p.dopplerShift, q.dopplerShift) <= std::max(8.0, 3 * (wa + wb))) return true;
    }
  }
  return false;
}

// The echo of every record by continuity (echoPeak); the start's height, or -1.
int ChooseEchoes(std::vector<Record>& profile) {
  const int heights = static_cast<int>(profile.size());
  const auto higher = [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a > b); };
  int startH = -1;
  int startI = -1;
  for (const bool mustContinue : {true, false}) {
    for (int h = 0; h < heights; ++h)
      for (int i = 0; i < static_cast<int>(profile[std::size_t(h)].peaks.size()); ++i) {
        const PeakMoments& p = profile[std::size_t(h)].peaks[std::size_t(i)];
        if (mustContinue && !Continued(profile, h, p)) continue;
        if (startH < 0 || higher(p.snrDb, profile[std::size_t(startH)].peaks[std::size_t(startI)].snrDb))
          startH = h, startI = i;
      }
    if (startH >= 0) break;
  }
  if (startH < 0) return -1;
  profile[std::size_t(startH)].m.echoPeak = startI;
  const double startShift = profile[std::size_t(startH)].peaks[std::size_t(startI)].dopplerShift;
  for (const int step : {1, -1}) {
    double last = startShift;  // the shift of the last echo that is a number
    for (int h = startH + step; h >= 0 && h < heights; h += step) {
      Record& r = profile[std::size_t(h)];
      if (r.peaks.empty()) continue;
      std::vector<int> candidates;
      for (int i = 0; i < static_cast<int>(r.peaks.size()); ++i)
        if (Continued(profile, h, r.peaks[std::size_t(i)])) candidates.push_back(i);
      if (candidates.empty())
        for (int i = 0; i < static_cast<int>(r.peaks.size()); ++i) candidates.push_back(i);
      int best = candidates[0];
      for (const int i : candidates) {
        const double d = Apart(r.peaks[std::size_t(i)].dopplerShift, last);
        const double bestD = Apart(r.peaks[std::size_t(best)].dopplerShift, last);
        if (!std::isnan(d) && (std::isnan(bestD) || d < bestD)) best = i;
      }
      r.m.echoPeak = best;
      if (!std::isnan(r.peaks[std::size_t(best)].dopplerShift))
        last = r.peaks[std::size_t(best)].dopplerShift;
    }
  }
  return startH;
}

void Unfold(std::vector<Record>& profile, int start, double pointStep) {
  const double turn = 256 * pointStep;
  for (const int step : {1, -1}) {
    double last = profile[std::size_t(start)].m.unfoldedShift;
    for (int h = start + step; h >= 0 && h < static_cast<int>(profile.size()); h += step) {
      RecordMoments& m = profile[std::size_t(h)].m;
      if (m.echoPeak < 0) continue;
      if (std::isnan(last)) {
        m.unfoldedShift = m.dopplerShift;
      } else {
        const double turns = std::round((last - m.dopplerShift) / turn);
        m.unfoldedShift = m.dopplerShift + turns * turn;
      }
      if (!std::isnan(m.unfoldedShift)) last = m.unfoldedShift;
    }
  }
}

void SetNoise(RecordMoments& m, const Noise& noise, int minNoisePoints) {
  m.noiseLevel = noise.level;
  m.noiseMax = noise.max;
  m.noiseStd = noise.std;
  m.noisePoints = noise.points;
  if (noise.level <= 0.0) m.flags |= kNoiseNotPositive;
  if (minNoisePoints > 1 && noise.testPoints < std::min(minNoisePoints, kCount))
    m.flags |= kNoiseMinimumApplied;
}

void TakeEcho(Record& r, double pointStep) {
  RecordMoments& m = r.m;
  m.peakCount = static_cast<int>(r.peaks.size());
  for (PeakMoments& p : r.peaks) {
    p.dopplerShift = p.dopplerShift * pointStep;
    p.spectralWidth = p.spectralWidth * pointStep;
  }
  if (m.echoPeak >= 0) {
    const PeakMoments& e = r.peaks[std::size_t(m.echoPeak)];
    m.peakPoint = e.peakPoint;
    m.leftPoint = e.leftPoint;
    m.rightPoint = e.rightPoint;
    m.signalPoints = e.signalPoints;
    m.signalPower = e.signalPower;
    m.snrDb = e.snrDb;
    m.dopplerShift = e.dopplerShift;
    m.spectralWidth = e.spectralWidth;
    m.skewness = e.skewness;
    m.kurtosis = e.kurtosis;
    if (e.wrapsAround) m.flags |= kWrapsAround;
    if (m.peakCount > 1) m.flags |= kOtherPeaks;
    if (m.echoPeak > 0) m.flags |= kWeakerPeakChosen;
  }
  m.unfoldedShift = m.dopplerShift;
}

void ProfileReference(std::vector<Record>& profile, const MomentOptions& o) {
  for (Record& r : profile) {
    for (const float v : r.c.v)
      if (v < 0.0f) r.m.flags |= kNegativeValue;
    r.loadedNoise = NoiseOf(r.c, o.averages, o.minNoisePoints);
    Clutter(r, std::clamp(o.clutter, 0, kMostClutter));
  }
  if (o.interference) Interference(profile);
  for (Record& r : profile) {
    const Noise noise = NoiseOf(r.c, o.averages, o.minNoisePoints);
    SetNoise(r.m, noise, o.minNoisePoints);
    r.m.signalPower = r.m.snrDb = r.m.dopplerShift = r.m.spectralWidth = r.m.skewness = r.m.kurtosis = kNaN;
    r.peaks = PeaksOf(r.c, noise, o.minWidth, o.maxPeaks, r.m);
    r.m.echoPeak = r.peaks.empty() ? -1 : 0;
  }
  const int start = o.continuity ? ChooseEchoes(profile) : -1;
  for (Record& r : profile) TakeEcho(r, o.pointStep);
  if (start >= 0) Unfold(profile, start, o.pointStep);
}

}  // namespace

RecordMoments RecordMomentsReference(const SpectrumRecord& values, const MomentOptions& options) {
  const Values at(values);
  RecordMoments m;
  for (const float v : at.v)
    if (v < 0.0f) m.flags |= kNegativeValue;
  const Noise noise = NoiseOf(at, options.averages, 0);
  SetNoise(m, noise, 0);
  m.signalPower = m.snrDb = m.dopplerShift = m.spectralWidth = m.skewness = m.kurtosis = kNaN;
  const std::vector<PeakMoments> peaks = PeaksOf(at, noise, options.minWidth, 1, m);
  if (peaks.empty()) return m;
  const PeakMoments& p = peaks[0];
  m.peakPoint = p.peakPoint;
  m.leftPoint = p.leftPoint;
  m.rightPoint = p.rightPoint;
  m.signalPoints = p.signalPoints;
  if (p.wrapsAround) m.flags |= kWrapsAround;
  m.signalPower = p.signalPower;
  m.snrDb = p.snrDb;
  m.dopplerShift = p.dopplerShift * options.pointStep;
  m.spectralWidth = p.spectralWidth * options.pointStep;
  m.skewness = p.skewness;
  m.kurtosis = p.kurtosis;
  return m;
}

DataSetMoments DataSetMomentsReference(std::span<const SpectrumRecord> records, int nhts,
                                       const MomentOptions& options) {
  if (nhts < 1 || records.size() % std::size_t(nhts) != 0)
    throw std::invalid_argument(std::to_string(records.size()) + " records are no whole profiles of " +
                                std::to_string(nhts) + " heights");
  if (options.maxPeaks < 1 || options.maxPeaks > kMostPeaks)
    throw std::invalid_argument("the peaks of a record are 1 to " + std::to_string(kMostPeaks));
  DataSetMoments out;
  out.options = options;
  out.nhts = nhts;
  out.nsets = static_cast<int>(records.size()) / nhts;
  const std::size_t k = std::size_t(options.maxPeaks);
  out.peaks.assign(records.size() * k, PeakMoments{});
  for (std::size_t first = 0; first < records.size(); first += std::size_t(nhts)) {
    std::vector<Record> profile;
    for (std::size_t i = first; i < first + std::size_t(nhts); ++i) profile.emplace_back(records[i]);
    ProfileReference(profile, options);
    for (std::size_t h = 0; h < profile.size(); ++h) {
      const Record& r = profile[h];
      out.records.push_back(r.m);
      std::copy(r.peaks.begin(), r.peaks.end(), out.peaks.begin() + std::ptrdiff_t((first + h) * k));
      CleanedRecord cleaned;
      for (int p = 1; p <= kCount; ++p) {
        cleaned.values[std::size_t(p - 1)] = r.c.v[std::size_t(p - 1)];
        cleaned.replaced[std::size_t(p - 1)] = r.replaced[std::size_t(p - 1)];
      }
      out.cleaned.push_back(cleaned);
    }
  }
  return out;
}

}  // namespace orrimap
