#pragma once
// Where the cross-section draws the points that the cleaning of the moments replaced: a line of
// its own over the measured one, through every replaced point and on to the measured point on
// either side of each run of them, so that it shows the bridge the cleaning laid across the run.
// The Doppler axis is periodic: a run across the ends is drawn as it goes on past point 256 (or
// before point 1) and again from the other end, each piece clipped by the plot.
#include <bitset>
#include <vector>

#include "data/spectrum_record.h"

namespace orrimap {

// One point of the line: its place on the frequency axis (unwrapped: point 1 after point 256 is
// at x = 129, point 256 before point 1 at x = -128) and the point it shows (1..256). A point of
// 0 breaks the line between two pieces; its x is that of the point before it, so that x never
// decreases along the line (a chart's line graph takes it in this order as it is).
struct CleanedLinePoint {
  double x = 0.0;
  int point = 0;
  bool operator==(const CleanedLinePoint&) const = default;
};

// The pieces of the line, one per run and each ending with a break, along the axis: a run across
// the ends first as it comes from beyond the left end, then every run from the first measured
// point on, the one across the ends last as it goes on beyond the right end. None when nothing
// was replaced; every point (one piece from point 1 to 256) when all of them were.
std::vector<CleanedLinePoint> CleanedLinePoints(const std::bitset<kPointsPerRecord>& replaced);

// The replaced points themselves (1..256), in order.
std::vector<int> ReplacedPoints(const std::bitset<kPointsPerRecord>& replaced);

}  // namespace orrimap
