#pragma once
// The cells of the intensity map written into the pixels of the plot area. Each cell is a
// rectangle of (2 x size + 1) pixels centred on its point. Cells are taller than the spacing of
// the rows, so a pixel is often covered by cells of several rows: it shows the cell whose centre
// line is nearest to it, and of cells equally near, the later one (later row, later point).
// Each row thus shows as a band around its own line, however tall its cells, and a row's cells
// cover one another in point order. Pixels where no cell lies are 0 (transparent). Everything
// here is in whole pixels relative to the area's top-left pixel: the chart rounds its points to
// pixel centres before calling.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

// One row of the map in pixels. A level row has all its cells on line `y` and leaves `ys`
// empty; any other row gives each cell's line in `ys`. A colour of 0 means the row's own colour
// `own`. `xs`, `colors` (and `ys` when given) are of one length.
struct RasterRow {
  std::span<const int> xs;
  int y = 0;
  std::span<const int> ys;
  std::span<const std::uint32_t> colors;
  std::uint32_t own = 0;
};

// Writes every pixel of the image from the rows. Centres and half-sizes must keep
// centre +- half-size within int: the chart keeps centres within +-1e8 pixels, and cells are
// never larger than 1e6 pixels.
//
// Level rows whose lines never go down as the rows go on (every map a load makes) are written
// scanline by scanline, every pixel once, the nearest row's cells first; neighbouring rows may
// share one `xs` (the same span), whose order is then looked at once. Any other layout is
// written cell by cell.
void RasterizeCells(const PixelRows& image, std::span<const RasterRow> rows, CellSize size);

// The cell a pixel shows, as RasterizeCells draws it: row `row` of the rows handed over
// (0-based) and its cell `index`; none where no cell lies.
struct RasterCell {
  int row = 0;
  int index = 0;
  bool operator==(const RasterCell&) const = default;
};
std::optional<RasterCell> CellAtPixel(std::span<const RasterRow> rows, CellSize size, int x, int y);

}  // namespace orrimap
