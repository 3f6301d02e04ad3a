// The one rule every picture of cells is drawn and looked up by: pixel (x, y) shows the cell of
// the row its line shows and the grid column its pixel column shows, whatever way the picture
// laid its axes out (runs of several pixels, gaps, columns no pixel shows, rows beyond the grid),
// for cells of one byte and of two; and the cell under a pixel is the one drawn there.
#include "raster/index_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orrimap {
namespace {

using Pixel = std::uint32_t;
constexpr Pixel kUnwritten = 0xDEADBEEF;

struct Case {
  const char* name;
  std::vector<int> pointOfColumn;
  std::vector<int> rowOfLine;
  int rows, columns;  // of the grid
};

// Layouts as the pictures make them: the campaign's files over runs of pixel columns with a gap
// between, the map's points one to a pixel column, columns and rows no pixel shows.
std::vector<Case> Cases() {
  return {
      {"files over runs of pixel columns, a gap between",
       {0, 0, 0, 1, 1, -1, -1, 2, 2, 2, 3},
       {0, 0, 1, 1, 2, -1},
       3,
       4},
      {"one grid column to a pixel column", {0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 1, 0}, 4, 8},
      {"columns and rows no pixel shows", {0, 3, 3, 5, 7}, {0, 4, 4, 9}, 10, 8},
      {"pixel columns beyond the grid on both sides", {-1, -1, 0, 1, -1}, {-1, 0, 0, -1}, 1, 2},
      {"columns out of order, one of them twice apart", {2, 2, 0, 1, 1, 2}, {1, 0, 1}, 2, 3},
      {"no cell anywhere", {-1, -1, -1}, {-1, -1}, 2, 2},
      {"a grid without rows", {0, 1}, {-1, -1}, 0, 2},
  };
}

// Cell (r, k) at a table entry of its own (beyond 255 for the two-byte cells).
template <typename Index>
std::vector<Index> CellsOf(const Case& c, unsigned offset) {
  std::vector<Index> cells;
  for (int r = 0; r < c.rows; ++r)
    for (int k = 0; k < c.columns; ++k) cells.push_back(static_cast<Index>(offset + r * c.columns + k));
  return cells;
}
std::vector<Pixel> Table(std::size_t size) {
  std::vector<Pixel> table(size);
  for (std::size_t i = 0; i < size; ++i) table[i] = 0xFF000000u | static_cast<Pixel>(i * 0x010203u + 7);
  return table;
}

// The pixel the rule gives: the cell of the line's row and the column's grid column, else none.
Pixel Expected(const Case& c, const std::vector<Pixel>& table, unsigned offset, int x, int y, Pixel none) {
  const int row = c.rowOfLine[static_cast<std::size_t>(y)];
  const int point = c.pointOfColumn[static_cast<std::size_t>(x)];
  if (row < 0 || point < 0) return none;
  return table[offset + static_cast<unsigned>(row * c.columns + point)];
}

template <typename Index>
void ExpectTheRule(const Case& c, unsigned offset) {
  const GridPixels layout = GridLayout(c.pointOfColumn, c.rowOfLine);
  ASSERT_EQ(layout.width, static_cast<int>(c.pointOfColumn.size()));
  ASSERT_EQ(layout.height, static_cast<int>(c.rowOfLine.size()));
  const std::vector<Index> indices = CellsOf<Index>(c, offset);
  const std::vector<Pixel> table = Table(offset + static_cast<std::size_t>(c.rows * c.columns) + 1);
  const GridCells<Index> cells{indices, c.columns, table};
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "pixels without a cell left as they were" : "pixels without a cell cleared");
    const int padding = 2;
    const int stride = layout.width + padding;
    std::vector<Pixel> image(static_cast<std::size_t>(stride * layout.height), kUnwritten);
    RasterizeGrid(PixelRows{image.data(), layout.width, layout.height, stride}, layout, cells, keep);
    for (int y = 0; y < layout.height; ++y) {
      std::vector<Pixel> line(static_cast<std::size_t>(layout.width), kUnwritten);
      RasterizeGridLine(line.data(), layout, cells, y, keep);
      for (int x = 0; x < layout.width; ++x) {
        const Pixel want = Expected(c, table, offset, x, y, keep ? kUnwritten : 0);
        ASSERT_EQ(image[static_cast<std::size_t>(y * stride + x)], want) << "at " << x << "," << y;
        ASSERT_EQ(line[static_cast<std::size_t>(x)], want) << "line " << y << " alone, at " << x;
      }
      for (int x = layout.width; x < stride; ++x)
        ASSERT_EQ(image[static_cast<std::size_t>(y * stride + x)], kUnwritten) << "beyond line " << y;
    }
  }
}

TEST(IndexRasterTest, EveryPixelShowsTheCellOfItsLinesRowAndItsColumnsGridColumn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    {
      SCOPED_TRACE("cells of a byte");
      ExpectTheRule<std::uint8_t>(c, 0);
    }
    {
      SCOPED_TRACE("cells of two bytes, a table beyond 256 entries");
      ExpectTheRule<std::uint16_t>(c, 1000);
    }
  }
}

TEST(IndexRasterTest, TheCellUnderAPixelIsTheOneItShowsAndNoneOutsideTheArea) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const GridPixels layout = GridLayout(c.pointOfColumn, c.rowOfLine);
    for (int y = -1; y <= layout.height; ++y) {
      for (int x = -1; x <= layout.width; ++x) {
        std::optional<RasterCell> want;
        if (x >= 0 && y >= 0 && x < layout.width && y < layout.height) {
          const int row = c.rowOfLine[static_cast<std::size_t>(y)];
          const int point = c.pointOfColumn[static_cast<std::size_t>(x)];
          if (row >= 0 && point >= 0) want = RasterCell{row, point};
        }
        ASSERT_EQ(CellAtPixel(layout, x, y), want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(IndexRasterTest, RunsJoinNeighbouringPixelColumnsOfOneGridColumnOnly) {
  const GridPixels layout = GridLayout({0, 0, 0, 1, 1, -1, -1, 1, 2, 2, 0}, {0});
  std::string runs;
  for (const GridPixels::Run& r : layout.runs)
    runs += std::to_string(r.left) + "-" + std::to_string(r.right) + ":" + std::to_string(r.point) + " ";
  EXPECT_EQ(runs, "0-2:0 3-4:1 7-7:1 8-9:2 10-10:0 ");
}

}  // namespace
}  // namespace orrimap
