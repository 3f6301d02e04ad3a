/*
 * Resolves overlapping cells once per axis and then paints or looks up from the result. Rows and
 * columns can be settled independently because the cells form a regular grid, so LayOutGrid makes
 * two one-dimensional tables instead of comparing rectangles. Painting goes line by line over the
 * runs of columns, so each pixel is written at most once however much the cells overlap.
 * CellAtPixel reads the same two tables, which keeps the pointer look-up in step with the picture.
 */
#include "map/map_raster.h"

#include <algorithm>
#include <limits>

namespace orrimap {

// Each cell claims the pixels of its span that no earlier cell is strictly nearer to. With half 3
// and centres 10 and 14, cell 0 keeps pixels 7..11 and cell 1 takes 12..17; pixel 12 is 2 away
// from both and goes to the later.
std::vector<int> NearestCellOfEachPixel(std::span<const int> centres, int half, int extent) {
  std::vector<int> cell(static_cast<std::size_t>(std::max(extent, 0)), -1);
  std::vector<long long> nearness(cell.size(), std::numeric_limits<long long>::max());
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const long long c = centres[i];
    // The sums are made in 64 bits so that centres near the ends of the int range cannot overflow.
    // A cell wholly outside the area gets lo > hi and claims nothing.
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

namespace {
// The columns as runs of one point, left to right.
void FindRuns(GridPixels& g) {
  g.runs.clear();
  for (int x = 0; x < g.width; ++x) {
    const int point = g.pointOfColumn[static_cast<std::size_t>(x)];
    if (point < 0) continue;
    // The test on the right edge ends a run at a gap of empty columns, so a run never covers a
    // column without a cell.
    if (!g.runs.empty() && g.runs.back().point == point && g.runs.back().right == x - 1)
      g.runs.back().right = x;
    else
      g.runs.push_back({x, x, point});
  }
}
}  // namespace

GridPixels LayOutGrid(std::span<const int> columns, std::span<const int> lines, CellSize size, int width,
                      int height) {
  GridPixels g;
  g.width = std::max(width, 0);
  g.height = std::max(height, 0);
  g.pointOfColumn = NearestCellOfEachPixel(columns, size.horizontal, g.width);
  g.rowOfLine = NearestCellOfEachPixel(lines, size.vertical, g.height);
  FindRuns(g);
  return g;
}

GridPixels CroppedLayout(const GridPixels& layout, int left, int top, int width, int height) {
  GridPixels g;
  // The corner is clamped before the size, since the room left for the size depends on it.
  left = std::clamp(left, 0, layout.width);
  top = std::clamp(top, 0, layout.height);
  g.width = std::clamp(width, 0, layout.width - left);
  g.height = std::clamp(height, 0, layout.height - top);
  g.pointOfColumn.assign(layout.pointOfColumn.begin() + left, layout.pointOfColumn.begin() + left + g.width);
  g.rowOfLine.assign(layout.rowOfLine.begin() + top, layout.rowOfLine.begin() + top + g.height);
  // Runs hold column numbers, so they are found anew from the cropped left edge. Points and rows
  // keep their numbers, and the same GridColors still fits.
  FindRuns(g);
  return g;
}

namespace {
using Pixel = std::uint32_t;

// One line showing row `row`: each run of columns in its point's colour.
void FillLine(Pixel* out, int width, const GridPixels& layout, const GridColors& colors, int row, bool keep) {
  int next = 0;  // the first column not yet written
  // No run starts inside the width, so the line is cleared or kept without reading a colour.
  if (layout.runs.empty() || layout.runs.front().left >= width) {
    if (!keep) std::fill(out, out + width, Pixel{0});
    return;
  }
  const bool colored = colors.table != nullptr;
  const std::uint8_t* indices = colored ? colors.indices.data() + static_cast<std::size_t>(row) *
                                                                      static_cast<std::size_t>(colors.points)
                                        : nullptr;
  // Only one colour source is read: rowColors may be empty when there is a table, and indices may
  // be empty when there is none.
  const Pixel own = colored ? 0 : colors.rowColors[static_cast<std::size_t>(row)];
  for (const GridPixels::Run& run : layout.runs) {
    if (run.left >= width) break;
    if (!keep) std::fill(out + next, out + run.left, Pixel{0});
    const Pixel c = colored ? (*colors.table)[indices[run.point]] : own;
    // The last run may reach past an image narrower than the layout, so it is cut at the width.
    next = std::min(run.right + 1, width);
    std::fill(out + run.left, out + next, c);
  }
  if (!keep) std::fill(out + next, out + width, Pixel{0});
}
}  // namespace

void RasterizeGrid(const PixelRows& image, const GridPixels& layout, const GridColors& colors,
                   bool keepWhereNoCell) {
  const int width = std::min(image.width, layout.width);
  const int height = std::min(image.height, layout.height);
  if (width <= 0 || height <= 0) return;
  int previousRow = -1;
  const Pixel* previous = nullptr;
  for (int y = 0; y < height; ++y) {
    Pixel* out = image.Line(y);
    const int row = layout.rowOfLine[static_cast<std::size_t>(y)];
    if (row < 0) {
      if (!keepWhereNoCell) std::fill(out, out + width, Pixel{0});
      previousRow = -1;
      continue;
    }
    // Lines of one row are alike: a line written whole is copied to the next of its row.
    if (row == previousRow && !keepWhereNoCell) {
      // Copying is limited to the clearing mode: when pixels without a cell are kept, a copy would
      // carry the background of the line above into this one. A matching row is never -1 here, so
      // `previous` has been set.
      std::copy(previous, previous + width, out);
    } else {
      FillLine(out, width, layout, colors, row, keepWhereNoCell);
    }
    previousRow = row;
    previous = out;
  }
}

void RasterizeGridLine(std::uint32_t* out, const GridPixels& layout, const GridColors& colors, int y,
                       bool keepWhereNoCell) {
  if (y < 0 || y >= layout.height) return;
  const int row = layout.rowOfLine[static_cast<std::size_t>(y)];
  if (row >= 0)
    FillLine(out, layout.width, layout, colors, row, keepWhereNoCell);
  else if (!keepWhereNoCell)
    std::fill(out, out + layout.width, Pixel{0});
}

std::optional<RasterCell> CellAtPixel(const GridPixels& layout, int x, int y) {
  if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return std::nullopt;
  const int row = layout.rowOfLine[static_cast<std::size_t>(y)];
  const int point = layout.pointOfColumn[static_cast<std::size_t>(x)];
  if (row < 0 || point < 0) return std::nullopt;
  return RasterCell{row, point};
}

}  // namespace orrimap
