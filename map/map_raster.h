#pragma once
// The cells of the intensity map written into the pixels of the plot area. The map is a grid:
// every record is a row, and every row holds the same points. Each cell is a rectangle of
// (2 x size + 1) pixels centred on its point, taller than the spacing of the rows and wider than
// the spacing of the points, so a pixel is often covered by several cells. It shows the row
// whose line is nearest to it and, of that row, the point whose column is nearest; of two
// equally near, the later (later row, later point). Each row thus shows as a band around its own
// line and each point as a column around its own, however large the cells. Pixels where no cell
// lies show none. Everything here is in whole pixels relative to the area's top-left pixel: the
// chart places each point and row in the pixel its coordinate falls in before calling.
//
// The drawing and the look-up of the cell under the pointer go through one layout (GridPixels),
// worked out once for the area, the axes and the cell size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "map/map_geometry.h"

namespace orrimap {

// The pixels of an image, 0xAARRGGBB, line by line. Only the first `width` pixels of a line
// are written; whatever lies between them and the next line is left alone.
struct PixelRows {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // pixels from the start of one line to the start of the next

  std::uint32_t* Line(int y) const { return pixels + y * stride; }
};

// For each of the `extent` pixels along one axis, the cell it shows (0-based, in the order of
// `centres`): of the cells whose span centre +- half covers it, the one whose centre is nearest,
// the later of two equally near; -1 where no cell reaches. Centres may lie anywhere (far off the
// area too) and in any order; half-sizes are never larger than 1e6 pixels.
std::vector<int> NearestCellOfEachPixel(std::span<const int> centres, int half, int extent);

// The grid laid out in the pixels of an area: the point each column shows and the row each
// line shows (0-based, -1 for none), and the columns as runs of one point, left to right.
struct GridPixels {
  struct Run {
    int left = 0;
    int right = 0;  // last column of the run
    int point = 0;
  };
  int width = 0;
  int height = 0;
  std::vector<int> pointOfColumn;
  std::vector<int> rowOfLine;
  std::vector<Run> runs;
};

// The layout of a grid whose point k is centred on column `columns[k]` and whose row r lies on
// line `lines[r]`, with cells of `size`, in an area of width x height pixels.
GridPixels LayOutGrid(std::span<const int> columns, std::span<const int> lines, CellSize size, int width,
                      int height);

// The part of a layout from its pixel (left, top) on, width x height pixels (within it).
GridPixels CroppedLayout(const GridPixels& layout, int left, int top, int width, int height);

// The colours of the cells: point k of row r in table[indices[r x points + k]]. Before the rows
// have been coloured (no table), each row is drawn whole in its own colour rowColors[r].
struct GridColors {
  std::span<const std::uint8_t> indices;
  int points = 0;
  const std::array<std::uint32_t, 256>* table = nullptr;
  std::span<const std::uint32_t> rowColors;
};

// Writes the cells into the image laid out as `layout` (of the image's size). Where no cell lies
// the pixel is set to 0 (transparent), or left as it is when `keepWhereNoCell`.
void RasterizeGrid(const PixelRows& image, const GridPixels& layout, const GridColors& colors,
                   bool keepWhereNoCell = false);

// Writes line y of the layout into `out` (layout.width pixels), as RasterizeGrid writes it.
void RasterizeGridLine(std::uint32_t* out, const GridPixels& layout, const GridColors& colors, int y,
                       bool keepWhereNoCell = false);

// The cell a pixel shows, as RasterizeGrid draws it: row `row` (0-based) and its point `index`;
// none where no cell lies or outside the area.
struct RasterCell {
  int row = 0;
  int index = 0;
  bool operator==(const RasterCell&) const = default;
};
std::optional<RasterCell> CellAtPixel(const GridPixels& layout, int x, int y);

}  // namespace orrimap
