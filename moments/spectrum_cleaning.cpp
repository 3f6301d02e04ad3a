#include "moments/spectrum_cleaning.h"

#include <algorithm>
#include <cmath>

#include "moments/moment_arithmetic.h"

namespace orrimap::detail {
namespace {

constexpr int kCount = kPointsPerRecord;

inline int Index(int point) { return (point - 1) & (kCount - 1); }
inline double At(const SpectrumRecord& c, int point) { return double(c[std::size_t(Index(point))]); }
inline bool SteepFall(const SpectrumRecord& c, int from, int to) { return At(c, to) < At(c, from) / 2; }

// The points of the clutter's core on the side `step` (+1 right, -1 left) of x = 0: the point
// beside 128, then each next point outward while fewer than `most` are held, it stands above the
// noise, the fall into it is steep and the spectrum still bends down in decibels at the point
// before it, c(last)^2 >= c(last - step) c(next): a Gaussian core falls faster and faster, and
// where the fall eases something wider has begun (the noise, or the flank of an echo).
int CorePoints(const SpectrumRecord& c, int step, double noiseMax, int most) {
  int points = 1;
  while (points < most) {
    const int last = 128 + step * points;
    const int next = last + step;
    if (!(At(c, next) > noiseMax) || !SteepFall(c, last, next) ||
        !(At(c, last) * At(c, last) >= At(c, last - step) * At(c, next)))
      break;
    ++points;
  }
  return points;
}

}  // namespace

std::optional<Notch> FindClutterNotch(const SpectrumRecord& c, double noiseMax, int most) {
  const double centre = At(c, 128);
  const double beside = std::sqrt(std::max(At(c, 126), 0.0) * std::max(At(c, 130), 0.0));
  if (!(centre > noiseMax && centre >= At(c, 127) && centre >= At(c, 129) && centre > 4 * beside))
    return std::nullopt;
  return Notch{128 - CorePoints(c, -1, noiseMax, most), 128 + CorePoints(c, +1, noiseMax, most)};
}

bool BridgeNotch(SpectrumRecord& c, int first, int last, PointSet& replaced) {
  const int qL = first - 1;
  const int qR = last + 1;
  const double cL = At(c, qL);
  const double cR = At(c, qR);
  if (!std::isfinite(cL) || !std::isfinite(cR)) return false;
  const BridgeLine line(cL, cR);
  for (int q = first; q <= last; ++q) {
    c[std::size_t(Index(q))] = static_cast<float>(line.At(double(q - qL) / double(qR - qL)));
    replaced.set(std::size_t(Index(q)));
  }
  return true;
}

bool HoldsNarrowLine(const SpectrumRecord& c, int point, double noiseMax) {
  const double v = At(c, point);
  if (!(v > noiseMax) || !(v >= At(c, point - 1)) || !(v > At(c, point + 1))) return false;
  const double quarter = v / 4;
  return (At(c, point + 1) < quarter || At(c, point + 2) < quarter) &&
         (At(c, point - 1) < quarter || At(c, point - 2) < quarter);
}

bool HoldsLinePeak(const SpectrumRecord& c, int point, double noiseMax) {
  const double v = At(c, point);
  return v > noiseMax && v >= At(c, point - 1) && v > At(c, point + 1);
}

void MarkLineNotch(const SpectrumRecord& c, int point, PointSet& notch) {
  const double quarter = At(c, point) / 4;
  int lo = At(c, point - 1) >= quarter ? point - 1 : point;
  int hi = At(c, point + 1) >= quarter ? point + 1 : point;
  for (int e = 0; e < 2 && SteepFall(c, hi, hi + 1); ++e) ++hi;
  for (int e = 0; e < 2 && SteepFall(c, lo, lo - 1); ++e) --lo;
  for (int q = lo; q <= hi; ++q) notch.set(std::size_t(Index(q)));
}

bool BridgeRuns(SpectrumRecord& c, const PointSet& notch, PointSet& replaced) {
  if (notch.none() || notch.all()) return false;
  int z = 0;  // an index outside the notch: every run lies between two such
  while (notch[std::size_t(z)]) ++z;
  bool any = false;
  for (int j = 1; j < kCount;) {
    if (!notch[std::size_t((z + j) & (kCount - 1))]) {
      ++j;
      continue;
    }
    const int start = j;
    while (j < kCount && notch[std::size_t((z + j) & (kCount - 1))]) ++j;
    // Offsets start..j-1 from index z are points z + 1 + start .. z + j.
    if (BridgeNotch(c, z + 1 + start, z + j, replaced)) any = true;
  }
  return any;
}

}  // namespace orrimap::detail
