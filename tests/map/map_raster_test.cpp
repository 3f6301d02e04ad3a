#include "map/map_raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace orrimap {
namespace {

using Pixel = std::uint32_t;
constexpr Pixel kUnwritten = 0xDEADBEEF;

// A grid as a test lays it out: point k of every row centred on column columns[k], row r on
// line lines[r].
struct Grid {
  std::vector<int> columns;
  std::vector<int> lines;
};

// Cell (r, k) in a colour of its own, so that a cell drawn in the wrong place shows: its palette
// index, and a table whose entries all differ.
std::uint8_t IndexOf(int r, int k) { return static_cast<std::uint8_t>((r * 31 + k * 7) % 256); }
const std::array<Pixel, 256>& Table() {
  static const std::array<Pixel, 256> table = [] {
    std::array<Pixel, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = 0xFF000000u | static_cast<Pixel>(i * 0x010101u + 1);
    return t;
  }();
  return table;
}
Pixel RowColor(int r) { return 0xFF800000u | static_cast<Pixel>(r); }

std::vector<std::uint8_t> Indices(const Grid& g) {
  std::vector<std::uint8_t> indices;
  for (std::size_t r = 0; r < g.lines.size(); ++r)
    for (std::size_t k = 0; k < g.columns.size(); ++k)
      indices.push_back(IndexOf(static_cast<int>(r), static_cast<int>(k)));
  return indices;
}

std::vector<int> Steps(int from, int step, int count) {
  std::vector<int> xs;
  for (int k = 0; k < count; ++k) xs.push_back(from + k * step);
  return xs;
}

// The cell a pixel shows, found the long way: of every cell whose rectangle covers it, the one
// whose line is nearest (the later row of two), and of that row's, the one whose column is
// nearest (the later point of two).
std::optional<RasterCell> ReferenceCell(const Grid& g, CellSize size, int x, int y) {
  std::optional<RasterCell> best;
  std::tuple<long long, int, long long, int> bestKey{};
  for (int r = 0; r < static_cast<int>(g.lines.size()); ++r) {
    for (int k = 0; k < static_cast<int>(g.columns.size()); ++k) {
      const long long dy = std::llabs(static_cast<long long>(g.lines[static_cast<std::size_t>(r)]) - y);
      const long long dx = std::llabs(static_cast<long long>(g.columns[static_cast<std::size_t>(k)]) - x);
      if (dy > size.vertical || dx > size.horizontal) continue;
      const std::tuple<long long, int, long long, int> key{dy, -r, dx, -k};
      if (!best || key < bestKey) {
        best = RasterCell{r, k};
        bestKey = key;
      }
    }
  }
  return best;
}

// Lines of `width` pixels `padding` apart, every pixel first set to kUnwritten.
struct Image {
  int width, height, padding;
  std::vector<Pixel> buffer;

  Image(int w, int h, int pad)
      : width(w), height(h), padding(pad), buffer(static_cast<std::size_t>(w + pad) * h, kUnwritten) {}
  PixelRows Rows() { return PixelRows{buffer.data(), width, height, width + padding}; }
  Pixel At(int x, int y) const { return buffer[static_cast<std::size_t>(y * (width + padding) + x)]; }
};

std::string Hex(Pixel p) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", p);
  return text;
}

// A grid laid out in pixels, as the tests draw it.
struct Layout {
  const char* name;
  int width, height;
  CellSize size;
  Grid grid;
};

// Every layout the tests draw: overlapping and apart, clipped, far off, out of order, sinking,
// without cells.
std::vector<Layout> Layouts() {
  // A map 64 pixels wide: four points to a column.
  std::vector<int> quarterColumns;
  for (int k = 0; k < 256; ++k) quarterColumns.push_back(k / 4);
  return {
      {"no rows", 9, 6, {1, 1}, {Steps(1, 2, 4), {}}},
      {"rows without points", 9, 6, {1, 1}, {{}, {3, 2}}},
      {"one cell", 9, 7, {2, 1}, {{4}, {3}}},
      {"cells apart, gaps between", 40, 30, {1, 1}, {Steps(2, 4, 10), Steps(25, -5, 5)}},
      {"rows taller than their spacing", 40, 30, {2, 4}, {Steps(2, 4, 10), Steps(26, -3, 8)}},
      {"cells wider than their spacing", 40, 12, {3, 1}, {Steps(0, 2, 20), Steps(9, -3, 3)}},
      {"cells three times as wide as their spacing", 41, 12, {4, 1}, {Steps(1, 3, 14), Steps(9, -3, 3)}},
      {"rows on one line", 30, 10, {2, 2}, {Steps(0, 3, 8), {5, 5}}},
      {"points on one column", 30, 10, {2, 2}, {{4, 9, 9, 14}, {5, 3}}},
      {"cells clipped at every edge",
       12,
       10,
       {2, 2},
       {{-3, -2, 0, 5, 11, 12, 13, 14}, {12, 11, 9, 0, -2, -3}}},
      {"one-pixel cells", 16, 8, {0, 0}, {Steps(0, 2, 8), Steps(7, -1, 8)}},
      {"one-pixel-high cells, rows a line apart", 64, 40, {0, 0}, {quarterColumns, Steps(39, -1, 40)}},
      {"full rows wider than the area", 64, 20, {2, 3}, {Steps(0, 1, 256), Steps(18, -4, 5)}},
      {"cells larger than the area", 10, 8, {100, 100}, {{2, 7}, {6, 3}}},
      {"centres far off the area",
       20,
       12,
       {1000000, 2},
       {{-100000000, 5, 100000000}, {100000000, 6, 3, -100000000}}},
      {"points out of order", 40, 20, {2, 3}, {{20, 4, 30, 12, 8, 36, 24, 16, 0}, Steps(16, -4, 4)}},
      {"rows sinking on the image", 40, 30, {2, 4}, {Steps(2, 4, 10), Steps(4, 3, 8)}},
  };
}

GridPixels LaidOut(const Layout& c) {
  return LayOutGrid(c.grid.columns, c.grid.lines, c.size, c.width, c.height);
}

// How the cells are coloured in a test.
enum class Coloring {
  kPaletteIndices,  // each cell its own palette index
  kRowColors,       // each row whole in a colour of its own (a map whose rows are not coloured yet)
  kWideIndices,     // indices of two bytes into a table of more than 256 colours
};

// The image of a layout: every pixel the reference's cell in its colour, or `background` (0, or
// kUnwritten where left as it was) where no cell lies; nothing written beyond a line's width.
void ExpectLikeTheReference(const Layout& c, bool keepWhereNoCell, Coloring coloring) {
  const int points = static_cast<int>(c.grid.columns.size());
  const int rows = static_cast<int>(c.grid.lines.size());
  const std::vector<std::uint8_t> indices = Indices(c.grid);
  std::vector<std::uint8_t> rowIndices;
  std::vector<Pixel> rowColors;
  for (int r = 0; r < rows; ++r) {
    rowColors.push_back(RowColor(r));
    rowIndices.insert(rowIndices.end(), c.grid.columns.size(), static_cast<std::uint8_t>(r));
  }
  std::vector<std::uint16_t> wide;
  std::vector<Pixel> wideTable(300 + 256);
  for (std::size_t i = 0; i < wideTable.size(); ++i) wideTable[i] = 0xFF400000u | static_cast<Pixel>(i);
  for (std::uint8_t i : indices) wide.push_back(static_cast<std::uint16_t>(300 + i));
  const auto want = [&](RasterCell cell) -> Pixel {
    switch (coloring) {
      case Coloring::kRowColors:
        return RowColor(cell.row);
      case Coloring::kWideIndices:
        return wideTable[300u + IndexOf(cell.row, cell.index)];
      case Coloring::kPaletteIndices:
        break;
    }
    return Table()[IndexOf(cell.row, cell.index)];
  };
  Image image(c.width, c.height, 3);
  if (coloring == Coloring::kWideIndices)
    RasterizeGrid(image.Rows(), LaidOut(c), WideCells{wide, points, wideTable}, keepWhereNoCell);
  else if (coloring == Coloring::kRowColors)
    RasterizeGrid(image.Rows(), LaidOut(c), NarrowCells{rowIndices, points, rowColors}, keepWhereNoCell);
  else
    RasterizeGrid(image.Rows(), LaidOut(c), NarrowCells{indices, points, Table()}, keepWhereNoCell);
  int wrong = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const std::optional<RasterCell> cell = ReferenceCell(c.grid, c.size, x, y);
      const Pixel expected = cell ? want(*cell) : keepWhereNoCell ? kUnwritten : 0;
      if (image.At(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << Hex(image.At(x, y)) << ", expected "
                      << Hex(expected);
    }
    for (int x = c.width; x < c.width + image.padding; ++x)
      if (image.At(x, y) != kUnwritten) ADD_FAILURE() << "line " << y << " written beyond its width";
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ";
}

TEST(MapRasterTest, EveryLayoutPaintsEachPixelAsItsNearestRowAndOfThatItsNearestPoint) {
  for (const Layout& c : Layouts()) {
    SCOPED_TRACE(c.name);
    ExpectLikeTheReference(c, false, Coloring::kPaletteIndices);
    {
      SCOPED_TRACE("pixels without a cell left as they were");
      ExpectLikeTheReference(c, true, Coloring::kPaletteIndices);
    }
    {
      SCOPED_TRACE("rows not yet coloured, each in its own colour");
      ExpectLikeTheReference(c, false, Coloring::kRowColors);
    }
    {
      SCOPED_TRACE("indices of two bytes into a table of more than 256 colours");
      ExpectLikeTheReference(c, false, Coloring::kWideIndices);
    }
  }
}

// Where cells overlap, each line shows the row whose line is nearer and each column the point
// whose column is nearer; halfway, the later.
TEST(MapRasterTest, NearerRowAndNearerPointCoverTheOthersWhereTheirCellsOverlap) {
  // Points 1, 2, 3 on columns 1, 4, 7 and rows 1, 2 on lines 3 and 1; cells 5 x 3.
  const Grid grid{{1, 4, 7}, {3, 1}};
  const char* const want[] = {
      "DDDEEEFFF",  // row 2 above its line
      "DDDEEEFFF",  // row 2's line
      "DDDEEEFFF",  // halfway: the later row
      "AAABBBCCC",  // row 1's line
      "AAABBBCCC", ".........",
  };
  const std::vector<std::uint8_t> indices = {0, 1, 2, 3, 4, 5};
  std::array<Pixel, 256> table{};
  for (int i = 0; i < 6; ++i) table[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<Pixel>('A' + i);
  Image image(9, 6, 0);
  RasterizeGrid(image.Rows(), LayOutGrid(grid.columns, grid.lines, {2, 1}, 9, 6),
                NarrowCells{indices, 3, table});
  for (int y = 0; y < 6; ++y) {
    std::string line;
    for (int x = 0; x < 9; ++x) line += image.At(x, y) == 0 ? '.' : static_cast<char>(image.At(x, y) & 0xFF);
    EXPECT_EQ(line, want[y]) << "line " << y;
  }
}

// The bands of a full view along one axis: `count` cells evenly spread over `extent` pixels,
// each as wide as the full view makes it (twice the rounded spacing, plus one). Every cell shows
// in one piece as wide as the spacing (give or take a pixel) around its own centre, the first and
// the last included.
void ExpectEveryCellAroundItsOwnCentre(int extent, int count, bool centresRise) {
  const double spacing = static_cast<double>(extent) / count;
  const int half = std::max(1, static_cast<int>(std::trunc(spacing + 0.5)));
  std::vector<int> centres;
  for (int i = 0; i < count; ++i) {
    const double along = (i + 0.5) * spacing;
    // Each on the pixel its centre falls in.
    centres.push_back(static_cast<int>(std::floor(centresRise ? along : extent - along)));
  }
  const std::vector<int> shown = NearestCellOfEachPixel(centres, half, extent);
  std::vector<int> pixels(static_cast<std::size_t>(count), 0);
  std::vector<int> first(static_cast<std::size_t>(count), -1);
  for (int p = 0; p < extent; ++p) {
    const int i = shown[static_cast<std::size_t>(p)];
    ASSERT_GE(i, 0) << "pixel " << p << " shows no cell";
    if (first[static_cast<std::size_t>(i)] < 0) first[static_cast<std::size_t>(i)] = p;
    ++pixels[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    EXPECT_NEAR(pixels[at], spacing, 1.0) << "cell " << i;
    EXPECT_LE(first[at], centres[at]) << "cell " << i;
    EXPECT_GE(first[at] + pixels[at] - 1, centres[at]) << "cell " << i;
    for (int p = first[at]; p < first[at] + pixels[at]; ++p)
      ASSERT_EQ(shown[static_cast<std::size_t>(p)], i) << "cell " << i << " not in one piece";
  }
}

TEST(MapRasterTest, RowsTallerThanTheirSpacingEachShowAroundTheirOwnLine) {
  struct Case {
    const char* name;
    int height, rows;
  };
  const Case cases[] = {
      {"20 rows in 200 lines", 200, 20},     {"20 rows in 207 lines", 207, 20},
      {"225 rows in 420 lines", 420, 225},   {"900 rows in 900 lines", 900, 900},
      {"900 rows in 1000 lines", 1000, 900}, {"7 rows in 100 lines", 100, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEveryCellAroundItsOwnCentre(c.height, c.rows, false);
  }
}

TEST(MapRasterTest, PointsWiderThanTheirSpacingEachShowAroundTheirOwnColumn) {
  struct Case {
    const char* name;
    int width;
  };
  const Case cases[] = {
      {"256 points in 256 columns", 256},   {"256 points in 300 columns", 300},
      {"256 points in 640 columns", 640},   {"256 points in 1285 columns", 1285},
      {"256 points in 1466 columns", 1466}, {"256 points in 2999 columns", 2999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEveryCellAroundItsOwnCentre(c.width, 256, true);
  }
}

// The cell a pixel shows is the cell the pixel is drawn in, for every pixel of every layout,
// and none outside the area.
TEST(MapRasterTest, CellAtPixelFindsTheCellEachPixelIsDrawnIn) {
  for (const Layout& c : Layouts()) {
    SCOPED_TRACE(c.name);
    const GridPixels layout = LaidOut(c);
    for (int y = -1; y <= c.height; ++y) {
      for (int x = -1; x <= c.width; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < c.width && y < c.height;
        const std::optional<RasterCell> want = inside ? ReferenceCell(c.grid, c.size, x, y) : std::nullopt;
        ASSERT_EQ(CellAtPixel(layout, x, y), want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(MapRasterTest, ACroppedLayoutIsThePartOfTheWholeFromItsCorner) {
  const Layout c = Layouts()[4];  // rows taller than their spacing
  const GridPixels whole = LaidOut(c);
  const GridPixels part = CroppedLayout(whole, 3, 5, 20, 12);
  ASSERT_EQ(part.width, 20);
  ASSERT_EQ(part.height, 12);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      ASSERT_EQ(CellAtPixel(part, x, y), CellAtPixel(whole, x + 3, y + 5)) << "at " << x << "," << y;
  // A part reaching beyond the whole ends with it.
  EXPECT_EQ(CroppedLayout(whole, 30, 25, 20, 12).width, c.width - 30);
  EXPECT_EQ(CroppedLayout(whole, 30, 25, 20, 12).height, c.height - 25);
}

}  // namespace
}  // namespace orrimap
