#include "moments/spectrum_cleaning.h"

#include <cmath>

namespace orrimap::detail {
namespace {

constexpr int kCount = kPointsPerRecord;

inline int Index(int point) { return (point - 1) & (kCount - 1); }
inline double At(const SpectrumRecord& c, int point) { return double(c[std::size_t(Index(point))]); }
inline bool SteepFall(const SpectrumRecord& c, int from, int to) { return At(c, to) < At(c, from) / 2; }

}  // namespace

std::optional<Notch> FindClutterNotch(const SpectrumRecord& c, double noiseMax, int most) {
  const double centre = At(c, 128);
  if (!(centre > noiseMax && centre >= At(c, 127) && centre >= At(c, 129) && centre > 4 * At(c, 126) &&
        centre > 4 * At(c, 130)))
    return std::nullopt;
  // The skirt, the same on both sides of x = 0: on from the points beside 128 while the next
  // pair outward both stand above the noise, neither rises beyond twice the lowest of its side so
  // far (a rise is another line), and neither is more than twice the other (an echo beside the
  // clutter makes the two sides differ).
  int side = 1;
  double lowestLeft = At(c, 127);
  double lowestRight = At(c, 129);
  while (side < most) {
    const double left = At(c, 127 - side);
    const double right = At(c, 129 + side);
    if (!(left > noiseMax && right > noiseMax && left <= 2 * lowestLeft && right <= 2 * lowestRight &&
          left <= 2 * right && right <= 2 * left))
      break;
    if (left < lowestLeft) lowestLeft = left;
    if (right < lowestRight) lowestRight = right;
    ++side;
  }
  return Notch{128 - side, 128 + side};
}

bool BridgeNotch(SpectrumRecord& c, int first, int last, PointSet& replaced) {
  const int qL = first - 1;
  const int qR = last + 1;
  const double cL = At(c, qL);
  const double cR = At(c, qR);
  if (!std::isfinite(cL) || !std::isfinite(cR)) return false;
  for (int q = first; q <= last; ++q) {
    c[std::size_t(Index(q))] = static_cast<float>(cL + (cR - cL) * double(q - qL) / double(qR - qL));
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
