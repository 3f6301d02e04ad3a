#include "map/map_raster.h"

#include <algorithm>
#include <limits>

namespace orrimap {

std::vector<int> NearestCellOfEachPixel(std::span<const int> centres, int half, int extent) {
  std::vector<int> cell(static_cast<std::size_t>(std::max(extent, 0)), -1);
  std::vector<long long> nearness(cell.size(), std::numeric_limits<long long>::max());
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const long long c = centres[i];
    const long long lo = std::max(c - half, 0LL);
    const long long hi = std::min(c + half, static_cast<long long>(extent) - 1);
    for (long long p = lo; p <= hi; ++p) {
      const long long d = p > c ? p - c : c - p;
      const auto at = static_cast<std::size_t>(p);
      if (d > nearness[at]) continue;  // of cells equally near, the later shows
      nearness[at] = d;
      cell[at] = static_cast<int>(i);
    }
  }
  return cell;
}

GridPixels LayOutGrid(std::span<const int> columns, std::span<const int> lines, CellSize size, int width,
                      int height) {
  return GridLayout(NearestCellOfEachPixel(columns, size.horizontal, std::max(width, 0)),
                    NearestCellOfEachPixel(lines, size.vertical, std::max(height, 0)));
}

}  // namespace orrimap
