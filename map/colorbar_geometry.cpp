#include "map/colorbar_geometry.h"

#include <algorithm>
#include <cmath>

namespace orrimap {

ColorBarEdges ColorBarHorizontal(int chartWidth) {
  // In integers this is exactly the truncated 94 % and 98 % of the width.
  long long w = chartWidth;
  return {static_cast<int>(w * 94 / 100), static_cast<int>(w * 98 / 100)};
}

BandEdges ColorBarBand(int top, int bottom, int band) {
  const int height = bottom - top;
  const float h = static_cast<float>(height) / 256.0f;  // exact: height is far below 2^24
  const long double b = bottom;
  BandEdges e;
  e.lower = static_cast<int>(std::trunc(b - static_cast<long double>(band) * h));
  e.upper = static_cast<int>(std::trunc(b - static_cast<long double>(band + 1) * h));
  return e;
}

std::vector<int> ColorBarBandOfLines(int top, int bottom, int first, int lines) {
  std::vector<int> band(static_cast<std::size_t>(std::max(lines, 0)), -1);
  for (int i = 0; i < 256; ++i) {
    const BandEdges e = ColorBarBand(top, bottom, i);
    // Of bands that would share a line, the later shows (none do: the bands tile the strip).
    for (int y = std::max(e.upper - first, 0); y < std::min(e.lower - first, lines); ++y)
      band[static_cast<std::size_t>(y)] = i;
  }
  return band;
}

}  // namespace orrimap
