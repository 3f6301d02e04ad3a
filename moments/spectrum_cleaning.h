#pragma once
// The cleaning of a record's copy before its noise is estimated: the ground-clutter notch at
// x = 0 and the notches of a profile's interference lines, each notch bridged by the straight
// line in decibels between the points just outside it. Points are numbered from 1 and counted on around the
// ends (point 256 is next to point 1; a point number below 1 or above 256 is that point a turn
// on). "A steep fall" from point a to point b is c(b) < c(a) / 2, in double precision.
#include <bitset>
#include <optional>

#include "data/spectrum_record.h"

namespace orrimap::detail {

using PointSet = std::bitset<kPointsPerRecord>;  // point p at p - 1

// Points first..last (first < 128 < last), the notch of the ground clutter.
struct Notch {
  int first = 0;
  int last = 0;
};

// The clutter notch of `c`, or none: clutter is there when c(128) is above `noiseMax`, no lower
// than either neighbour and more than four times the geometric mean of c(126) and c(130) (values
// below 0 taken as 0): a line at x = 0 much narrower than any echo, whose fall over two points on
// each side is more than a Gaussian's of 1.2 points' standard deviation, wherever an echo beside
// it lies (the logarithm of a Gaussian is a parabola, so that the mean of its logarithms two
// points either side of any point falls short of its own by the same 2 / sd^2). The notch then
// holds 128 - a .. 128 + b: on each side the point beside 128, then each next point q outward
// while fewer than `most` are held, c(q) stands above `noiseMax`, the fall into it from the
// point before, p, is steep, and the spectrum still bends down in decibels at p, c(p)^2 >=
// c(p - step) c(q): the clutter's core, whose fall grows outward, down to where the fall eases,
// at the noise, the clutter's skirt or the flank of an echo beside or beneath.
std::optional<Notch> FindClutterNotch(const SpectrumRecord& c, double noiseMax, int most);

// Points first..last of `c` (unwrapped numbers, fewer than 256 of them) replaced by the straight
// line in decibels between the two points just outside, c(q) = BridgeLine(cL, cR).At((q - qL) /
// (qR - qL)) in double precision stored as float (moments/moment_arithmetic.h), and marked in
// `replaced`. When either of the two is infinite the line is no number: nothing is replaced and
// false returned.
bool BridgeNotch(SpectrumRecord& c, int first, int last, PointSet& replaced);

// Whether `c` holds a narrow line at `point`: c(p) above `noiseMax`, at least c(p - 1) and above
// c(p + 1), and below c(p) / 4 within two points on either side.
bool HoldsNarrowLine(const SpectrumRecord& c, int point, double noiseMax);
// Whether `c` has a peak of a line at `point`, one of its profile's interference lines: c(point)
// above `noiseMax` and a local maximum (c(point) >= c(point - 1), c(point) > c(point + 1)). A
// record holds its profile's line so even where the line stands on an echo and is not narrow.
bool HoldsLinePeak(const SpectrumRecord& c, int point, double noiseMax);

// The notch of the narrow line at `point` marked in `notch`: the core p, with p + 1 and p - 1
// where they are at least c(p) / 4, widened outward from each end while the fall is steep, at
// most two points beyond the core.
void MarkLineNotch(const SpectrumRecord& c, int point, PointSet& notch);

// Every run of `notch` (around the ends) bridged as by BridgeNotch between the points just
// outside it; whether any run was. A notch of every point has no point outside: nothing is.
bool BridgeRuns(SpectrumRecord& c, const PointSet& notch, PointSet& replaced);

}  // namespace orrimap::detail
