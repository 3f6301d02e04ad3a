#include "map/colorbar_geometry.h"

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

}  // namespace orrimap
