#include "map/map_raster.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace orrimap {

std::vector<int> NearestCellOfEachPixel(std::span<const int> centres, int half, int extent) {
  std::vector<int> cell(static_cast<std::size_t>(std::max(extent, 0)), -1);
  // How far each pixel lies from the centre of the cell it shows so far: never beyond the
  // half-size, so within an int.
  std::vector<int> nearness(cell.size(), std::numeric_limits<int>::max());
  int* const shownAt = cell.data();
  int* const near = nearness.data();
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const int c = centres[i];
    const auto lo = static_cast<int>(std::max(static_cast<long long>(c) - half, 0LL));
    const auto hi =
        static_cast<int>(std::min(static_cast<long long>(c) + half, static_cast<long long>(extent) - 1));
    const int shown = static_cast<int>(i);
    // Of cells equally near, the later shows. A cell of a few pixels is quicker pixel by pixel; a
    // wide one (a zoom's) without a branch, many pixels at a time.
    if (hi - lo < 16) {
      for (int p = lo; p <= hi; ++p) {
        const int d = std::abs(p - c);
        if (d > near[p]) continue;
        near[p] = d;
        shownAt[p] = shown;
      }
      continue;
    }
    for (int p = lo; p <= hi; ++p) {
      const int d = std::abs(p - c);
      const bool nearer = d <= near[p];
      near[p] = nearer ? d : near[p];
      shownAt[p] = nearer ? shown : shownAt[p];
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
