#include "map/map_raster.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace orrimap {

namespace {
using Pixel = std::uint32_t;

Pixel ColorOfCell(Pixel own, Pixel c) { return c == 0 ? own : c; }

// Writes a scanline from one row whose cell centres xs never decrease: the cells from last to
// first, each only where no later cell lies, and nothing (0) where no cell lies. Every pixel is
// written once. Returns the pixels covered.
int FillLineFromOrderedRow(Pixel* out, int width, const RasterRow& row, int hw) {
  const int* xs = row.xs.data();
  int limit = width;  // pixels from here on are written
  int covered = 0;
  for (int k = static_cast<int>(row.xs.size()) - 1; k >= 0 && limit > 0; --k) {
    const int x0 = xs[k] - hw;
    if (x0 >= limit) continue;  // under the later cells, or off the right
    const int hi = std::min(xs[k] + hw, limit - 1);
    if (hi < 0) break;  // this and every earlier cell lie off the left
    std::fill(out + hi + 1, out + limit, Pixel{0});
    const int lo = std::max(x0, 0);
    std::fill(out + lo, out + hi + 1, ColorOfCell(row.own, row.colors[static_cast<std::size_t>(k)]));
    covered += hi - lo + 1;
    limit = lo;
  }
  std::fill(out, out + limit, Pixel{0});
  return covered;
}

// Adds a row's cells, from last to first, where the scanline is still uncovered (0).
int FillUncovered(Pixel* out, int width, const RasterRow& row, int hw) {
  int covered = 0;
  for (int k = static_cast<int>(row.xs.size()) - 1; k >= 0; --k) {
    const auto i = static_cast<std::size_t>(k);
    const int lo = std::max(row.xs[i] - hw, 0);
    const int hi = std::min(row.xs[i] + hw, width - 1);
    const Pixel c = ColorOfCell(row.own, row.colors[i]);
    for (int x = lo; x <= hi; ++x) {
      if (out[x] == 0) {
        out[x] = c;
        ++covered;
      }
    }
  }
  return covered;
}

// The rows that hold cells, when each is level and their lines never go down as the rows go
// on; none otherwise. `ordered` tells for each whether its centres never decrease.
bool LevelRowsRising(std::span<const RasterRow> all, std::vector<const RasterRow*>& rows,
                     std::vector<bool>& ordered) {
  rows.reserve(all.size());
  ordered.reserve(all.size());
  for (const RasterRow& row : all) {
    if (row.xs.empty()) continue;
    if (!row.ys.empty()) return false;
    if (!rows.empty() && row.y > rows.back()->y) return false;
    const bool shared =
        !rows.empty() && row.xs.data() == rows.back()->xs.data() && row.xs.size() == rows.back()->xs.size();
    ordered.push_back(shared ? ordered.back() : std::is_sorted(row.xs.begin(), row.xs.end()));
    rows.push_back(&row);
  }
  return true;
}

// Of the rows `from`..`to` reaching a scanline, the one whose line is nearest to it (the later
// of rows equally near).
int NearestRow(const std::vector<const RasterRow*>& rows, int from, int to, int y) {
  int nearest = to;
  int best = std::abs(rows[static_cast<std::size_t>(to)]->y - y);
  for (int i = to - 1; i >= from; --i) {
    const int d = std::abs(rows[static_cast<std::size_t>(i)]->y - y);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

// The rows reaching a scanline, nearest line first and, of rows equally near, the later first:
// the order in which they show where their cells overlap. `from`..`to` are the rows reaching it.
void OrderByNearness(const std::vector<const RasterRow*>& rows, int from, int to, int y,
                     std::vector<int>& order) {
  order.clear();
  for (int i = to; i >= from; --i) order.push_back(i);
  const auto distance = [&](int i) { return std::abs(rows[static_cast<std::size_t>(i)]->y - y); };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int da = distance(a);
    const int db = distance(b);
    return da != db ? da < db : a > b;
  });
}

// The rows are level and rise on the image, so the rows over a scanline are one run of
// neighbours: the nearest is written first, the others only where it left a gap.
void DrawByScanlines(const PixelRows& image, const std::vector<const RasterRow*>& rows,
                     const std::vector<bool>& ordered, CellSize size) {
  const int hw = size.horizontal;
  const int hh = size.vertical;
  const int width = image.width;
  const int n = static_cast<int>(rows.size());
  int top = n - 1;   // the last row whose cells reach down to the scanline
  int bottom = n;    // the first row whose cells reach up to it
  int fullRow = -1;  // the row that alone filled the previous scanline
  const Pixel* previous = nullptr;
  std::vector<int> order;
  for (int y = 0; y < image.height; ++y) {
    while (top >= 0 && rows[static_cast<std::size_t>(top)]->y < y - hh) --top;
    while (bottom > 0 && rows[static_cast<std::size_t>(bottom - 1)]->y <= y + hh) --bottom;
    Pixel* out = image.Line(y);
    if (bottom > top) {  // no row reaches this scanline
      std::fill(out, out + width, Pixel{0});
      fullRow = -1;
      continue;
    }
    if (NearestRow(rows, bottom, top, y) == fullRow) {
      std::copy(previous, previous + width, out);
      previous = out;
      continue;
    }
    OrderByNearness(rows, bottom, top, y, order);
    const int nearest = order.front();
    int covered = 0;
    for (std::size_t j = 0; j < order.size() && covered < width; ++j) {
      const auto i = static_cast<std::size_t>(order[j]);
      if (j == 0 && ordered[i]) {
        covered = FillLineFromOrderedRow(out, width, *rows[i], hw);
      } else {
        if (j == 0) std::fill(out, out + width, Pixel{0});
        covered += FillUncovered(out, width, *rows[i], hw);
      }
      if (j == 0) fullRow = covered == width ? nearest : -1;
    }
    previous = out;
  }
}

// Any layout: every cell filled in drawing order over a cleared image, each pixel only when the
// cell's line is at least as near to it as the line of the cell it shows so far.
void DrawCellByCell(const PixelRows& image, std::span<const RasterRow> rows, CellSize size) {
  for (int y = 0; y < image.height; ++y) std::fill_n(image.Line(y), image.width, Pixel{0});
  std::vector<int> nearness(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
                            std::numeric_limits<int>::max());
  const int hw = size.horizontal;
  const int hh = size.vertical;
  for (const RasterRow& row : rows) {
    for (std::size_t k = 0; k < row.xs.size(); ++k) {
      const int cy = row.ys.empty() ? row.y : row.ys[k];
      const int left = std::max(row.xs[k] - hw, 0);
      const int right = std::min(row.xs[k] + hw, image.width - 1);
      const int top = std::max(cy - hh, 0);
      const int bottom = std::min(cy + hh, image.height - 1);
      if (left > right || top > bottom) continue;
      const Pixel c = ColorOfCell(row.own, row.colors[k]);
      for (int y = top; y <= bottom; ++y) {
        const int d = std::abs(cy - y);
        int* near = nearness.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        Pixel* out = image.Line(y);
        for (int x = left; x <= right; ++x) {
          if (d > near[x]) continue;
          near[x] = d;
          out[x] = c;
        }
      }
    }
  }
}
}  // namespace

void RasterizeCells(const PixelRows& image, std::span<const RasterRow> rows, CellSize size) {
  if (image.width <= 0 || image.height <= 0) return;
  std::vector<const RasterRow*> level;
  std::vector<bool> ordered;
  if (LevelRowsRising(rows, level, ordered))
    DrawByScanlines(image, level, ordered, size);
  else
    DrawCellByCell(image, rows, size);
}

std::optional<RasterCell> CellAtPixel(std::span<const RasterRow> rows, CellSize size, int x, int y) {
  std::optional<RasterCell> hit;
  long long best = std::numeric_limits<long long>::max();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const RasterRow& row = rows[r];
    if (row.ys.empty() && std::llabs(static_cast<long long>(row.y) - y) > size.vertical) continue;
    for (std::size_t k = 0; k < row.xs.size(); ++k) {
      const long long cy = row.ys.empty() ? row.y : row.ys[k];
      const long long d = std::llabs(cy - y);
      if (d > size.vertical || std::llabs(static_cast<long long>(row.xs[k]) - x) > size.horizontal) continue;
      if (d > best) continue;  // of cells equally near, the later shows
      best = d;
      hit = RasterCell{static_cast<int>(r), static_cast<int>(k)};
    }
  }
  return hit;
}

}  // namespace orrimap
