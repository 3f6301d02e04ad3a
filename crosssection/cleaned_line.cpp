#include "crosssection/cleaned_line.h"

namespace orrimap {
namespace {

constexpr int kN = kPointsPerRecord;

bool Replaced(const std::bitset<kN>& replaced, int point) {
  return replaced[static_cast<std::size_t>((point - 1 + kN) % kN)];
}

// Point p (any integer) folded into 1..256.
int Folded(int point) { return (point - 1 + kN) % kN + 1; }

// The piece from measured point `before` over the run to measured point `after` (which may be
// `before` + 257 and more: unwrapped), shifted by `offset` on the axis.
void AddPiece(std::vector<CleanedLinePoint>& line, int before, int after, double offset) {
  for (int p = before; p <= after; ++p) line.push_back({PointFrequency(p) + offset, Folded(p)});
  line.push_back({line.back().x, 0});
}

struct Run {
  int before = 0;  // the measured point before it, 1..256
  int after = 0;   // the measured point after it, unwrapped: beyond 256 across the ends
};

}  // namespace

std::vector<CleanedLinePoint> CleanedLinePoints(const std::bitset<kN>& replaced) {
  std::vector<CleanedLinePoint> line;
  if (replaced.none()) return line;
  if (replaced.all()) {
    AddPiece(line, 1, kN, 0.0);
    return line;
  }
  // Runs start after a measured point; the walk begins at the first measured point from 1 on,
  // so that a run across the ends is found once, and last.
  int start = 1;
  while (Replaced(replaced, start)) ++start;
  std::vector<Run> runs;
  for (int p = start; p < start + kN; ++p) {
    if (Replaced(replaced, p) || !Replaced(replaced, p + 1)) continue;
    int after = p + 1;
    while (Replaced(replaced, after)) ++after;
    // Unwrapped from the measured point before the run, at its own place on the axis.
    const int before = Folded(p);
    runs.push_back({before, before + (after - p)});
  }
  if (runs.back().after > kN) AddPiece(line, runs.back().before, runs.back().after, -double(kN));
  for (const Run& r : runs) AddPiece(line, r.before, r.after, 0.0);
  return line;
}

std::vector<int> ReplacedPoints(const std::bitset<kN>& replaced) {
  std::vector<int> points;
  for (int p = 1; p <= kN; ++p)
    if (Replaced(replaced, p)) points.push_back(p);
  return points;
}

}  // namespace orrimap
