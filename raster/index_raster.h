#pragma once
// Every picture of cells (the map, its colour bar, the campaign's sections) is drawn here: a grid
// of cells, each an index into a colour table, written into the pixels of an area. Which cell a
// pixel shows is one rule for all of them: the area's layout names, for each pixel column, the
// grid column it shows and, for each line, the grid row; the pixel (x, y) shows the cell of the
// row of line y and the column of pixel column x, and no cell where either is none. The drawing
// and the look-up of the cell under a pointer both go by the layout, so what a click, a hover
// or a read-out names is the cell drawn there. How a picture's axes fall on the pixels (the map's
// cells around their lines, the campaign's columns over their files' time spans) is the
// picture's own business: it hands the layout in. Everything here is in whole pixels relative
// to the area's top-left pixel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// A grid laid out in the pixels of an area: the grid column each pixel column shows and the row
// each line shows (0-based, -1 for none), and the pixel columns as runs of one grid column, left
// to right. (A grid column is a "point" on the map, a file on the campaign's sections.)
struct GridPixels {
  struct Run {
    int left = 0;
    int right = 0;  // last pixel column of the run
    int point = 0;
  };
  int width = 0;
  int height = 0;
  std::vector<int> pointOfColumn;
  std::vector<int> rowOfLine;
  std::vector<Run> runs;
};

// The layout of an area as wide as `pointOfColumn` and as high as `rowOfLine`.
GridPixels GridLayout(std::vector<int> pointOfColumn, std::vector<int> rowOfLine);

// The part of a layout from its pixel (left, top) on, width x height pixels (within it).
GridPixels CroppedLayout(const GridPixels& layout, int left, int top, int width, int height);

// The cells of a grid: cell (r, k) in table[indices[r x columns + k]]. The indices are a byte
// each (the map's palette indices) or two bytes (a table of more than 256 colours); every index
// lies within the table.
template <typename Index>
struct GridCells {
  std::span<const Index> indices;
  int columns = 0;
  std::span<const std::uint32_t> table;
};
using NarrowCells = GridCells<std::uint8_t>;
using WideCells = GridCells<std::uint16_t>;

// Writes the cells into the image laid out as `layout` (of the image's size). Where no cell lies
// the pixel is set to 0 (transparent), or left as it is when `keepWhereNoCell`.
void RasterizeGrid(const PixelRows& image, const GridPixels& layout, const NarrowCells& cells,
                   bool keepWhereNoCell = false);
void RasterizeGrid(const PixelRows& image, const GridPixels& layout, const WideCells& cells,
                   bool keepWhereNoCell = false);

// Writes line y of the layout into `out` (layout.width pixels), as RasterizeGrid writes it.
void RasterizeGridLine(std::uint32_t* out, const GridPixels& layout, const NarrowCells& cells, int y,
                       bool keepWhereNoCell = false);
void RasterizeGridLine(std::uint32_t* out, const GridPixels& layout, const WideCells& cells, int y,
                       bool keepWhereNoCell = false);

// The cell a pixel shows, as RasterizeGrid draws it: row `row` and its column `index` (0-based);
// none where no cell lies or outside the area.
struct RasterCell {
  int row = 0;
  int index = 0;
  bool operator==(const RasterCell&) const = default;
};
std::optional<RasterCell> CellAtPixel(const GridPixels& layout, int x, int y);

}  // namespace orrimap
