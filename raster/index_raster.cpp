/*
 * Paints a grid of colour indices into rows of 32-bit pixels. A layout maps each pixel column to a
 * grid column and each pixel line to a grid row, negative where there is no cell. GridLayout also
 * joins neighbouring columns of one grid column into runs, so that a line is filled run by run
 * with one table lookup for each. Painting and the lookup of the cell under a pixel read the same
 * layout, which must have its runs in step with its columns.
 */
#include "raster/index_raster.h"

#include <algorithm>

namespace orrimap {

namespace {
// The pixel columns as runs of one grid column, left to right.
void FindRuns(GridPixels& g) {
  g.runs.clear();
  for (int x = 0; x < g.width; ++x) {
    const int point = g.pointOfColumn[static_cast<std::size_t>(x)];
    if (point < 0) continue;
    // A run grows only from the column just before: columns {4, 4, -1, 4} give the runs 0..1 and
    // 3..3, both of point 4.
    if (!g.runs.empty() && g.runs.back().point == point && g.runs.back().right == x - 1)
      g.runs.back().right = x;
    else
      g.runs.push_back({x, x, point});
  }
}
}  // namespace

GridPixels GridLayout(std::vector<int> pointOfColumn, std::vector<int> rowOfLine) {
  GridPixels g;
  g.width = static_cast<int>(pointOfColumn.size());
  g.height = static_cast<int>(rowOfLine.size());
  g.pointOfColumn = std::move(pointOfColumn);
  g.rowOfLine = std::move(rowOfLine);
  FindRuns(g);
  return g;
}

GridPixels CroppedLayout(const GridPixels& layout, int left, int top, int width, int height) {
  // The corner is limited first, since the room for the size depends on it: in a layout 100 wide,
  // left=90 with width=20 gives columns 90 to 99.
  left = std::clamp(left, 0, layout.width);
  top = std::clamp(top, 0, layout.height);
  width = std::clamp(width, 0, layout.width - left);
  height = std::clamp(height, 0, layout.height - top);
  // Built anew rather than copied, because the runs must count from the new left edge.
  return GridLayout({layout.pointOfColumn.begin() + left, layout.pointOfColumn.begin() + left + width},
                    {layout.rowOfLine.begin() + top, layout.rowOfLine.begin() + top + height});
}

namespace {
using Pixel = std::uint32_t;

// One line showing row `row`: each run of pixel columns in its cell's colour.
template <typename Index>
void FillLine(Pixel* out, int width, const GridPixels& layout, const GridCells<Index>& cells, int row,
              bool keep) {
  int next = 0;  // the first pixel column not yet written
  if (layout.runs.empty() || layout.runs.front().left >= width) {
    if (!keep) std::fill(out, out + width, Pixel{0});
    return;
  }
  const Index* indices =
      cells.indices.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns);
  const Pixel* table = cells.table.data();
  for (const GridPixels::Run& run : layout.runs) {
    // Runs go left to right, so the first one beyond the width ends the line.
    if (run.left >= width) break;
    if (!keep) std::fill(out + next, out + run.left, Pixel{0});
    const Pixel c = table[indices[run.point]];
    // The image may be narrower than the layout: a run 8..12 in a width of 10 is cut at next = 10.
    next = std::min(run.right + 1, width);
    std::fill(out + run.left, out + next, c);
  }
  if (!keep) std::fill(out + next, out + width, Pixel{0});
}

template <typename Index>
void Rasterize(const PixelRows& image, const GridPixels& layout, const GridCells<Index>& cells, bool keep) {
  // Only the area common to image and layout is written; pixels beyond it stay as they are,
  // whatever `keep` says.
  const int width = std::min(image.width, layout.width);
  const int height = std::min(image.height, layout.height);
  if (width <= 0 || height <= 0) return;
  int previousRow = -1;
  const Pixel* previous = nullptr;
  for (int y = 0; y < height; ++y) {
    Pixel* out = image.Line(y);
    const int row = layout.rowOfLine[static_cast<std::size_t>(y)];
    if (row < 0) {
      if (!keep) std::fill(out, out + width, Pixel{0});
      previousRow = -1;
      continue;
    }
    // Lines of one row are alike: a line written whole is copied to the next of its row.
    if (row == previousRow && !keep) {
      // Not done with `keep`, where the gaps hold each line's earlier pixels and a copy would
      // overwrite them with those of another line.
      std::copy(previous, previous + width, out);
    } else {
      FillLine(out, width, layout, cells, row, keep);
    }
    previousRow = row;
    previous = out;
  }
}

template <typename Index>
void RasterizeLine(Pixel* out, const GridPixels& layout, const GridCells<Index>& cells, int y, bool keep) {
  // No image width limits the line here, so `out` must have room for layout.width pixels.
  if (y < 0 || y >= layout.height) return;
  const int row = layout.rowOfLine[static_cast<std::size_t>(y)];
  if (row >= 0)
    FillLine(out, layout.width, layout, cells, row, keep);
  else if (!keep)
    std::fill(out, out + layout.width, Pixel{0});
}
}  // namespace

void RasterizeGrid(const PixelRows& image, const GridPixels& layout, const NarrowCells& cells,
                   bool keepWhereNoCell) {
  Rasterize(image, layout, cells, keepWhereNoCell);
}

void RasterizeGrid(const PixelRows& image, const GridPixels& layout, const WideCells& cells,
                   bool keepWhereNoCell) {
  Rasterize(image, layout, cells, keepWhereNoCell);
}

void RasterizeGridLine(std::uint32_t* out, const GridPixels& layout, const NarrowCells& cells, int y,
                       bool keepWhereNoCell) {
  RasterizeLine(out, layout, cells, y, keepWhereNoCell);
}

void RasterizeGridLine(std::uint32_t* out, const GridPixels& layout, const WideCells& cells, int y,
                       bool keepWhereNoCell) {
  RasterizeLine(out, layout, cells, y, keepWhereNoCell);
}

std::optional<RasterCell> CellAtPixel(const GridPixels& layout, int x, int y) {
  if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return std::nullopt;
  const int row = layout.rowOfLine[static_cast<std::size_t>(y)];
  const int point = layout.pointOfColumn[static_cast<std::size_t>(x)];
  // A pixel inside the layout can still lie in a gap, which belongs to no cell.
  if (row < 0 || point < 0) return std::nullopt;
  return RasterCell{row, point};
}

}  // namespace orrimap
