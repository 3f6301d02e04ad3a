#include "map/map_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace orrimap {
namespace {

using Pixel = std::uint32_t;
constexpr Pixel kUnwritten = 0xDEADBEEF;

// A row as a test lays it out. Cells without a colour of their own (0) take `own`.
struct Row {
  std::vector<int> xs;
  int y = 0;
  std::vector<int> ys;  // empty: every cell on line y
  std::vector<Pixel> colors;
  Pixel own = 0;
};

// Cell k of row r in a colour of its own, so that a cell drawn out of turn shows.
Pixel CellColor(int r, int k) {
  return 0xFF000000u | static_cast<Pixel>(r + 1) << 12 | static_cast<Pixel>(k + 1);
}

// Row r on line y with cells centred on xs, each in its own colour.
Row Level(int r, int y, std::vector<int> xs) {
  Row row{std::move(xs), y, {}, {}, 0xFF0000FFu};
  for (int k = 0; k < static_cast<int>(row.xs.size()); ++k) row.colors.push_back(CellColor(r, k));
  return row;
}

// Row r with cell k centred on (xs[k], ys[k]).
Row Scattered(int r, std::vector<int> xs, std::vector<int> ys) {
  Row row = Level(r, 0, std::move(xs));
  row.ys = std::move(ys);
  return row;
}

std::vector<int> Steps(int from, int step, int count) {
  std::vector<int> xs;
  for (int k = 0; k < count; ++k) xs.push_back(from + k * step);
  return xs;
}

// Rows r = 0..count-1 on lines y0, y0 + dy, ... with the same cells.
std::vector<Row> Stack(int count, int y0, int dy, const std::vector<int>& xs) {
  std::vector<Row> rows;
  for (int r = 0; r < count; ++r) rows.push_back(Level(r, y0 + r * dy, xs));
  return rows;
}

// The map as a painter would draw it: every cell's rectangle filled in drawing order, each pixel
// only where the cell's line is at least as near to it as that of the cell it shows so far.
std::vector<Pixel> ReferencePicture(int width, int height, CellSize size, const std::vector<Row>& rows) {
  std::vector<Pixel> picture(static_cast<std::size_t>(width) * height, 0);
  std::vector<long long> nearness(picture.size(), std::numeric_limits<long long>::max());
  for (const Row& row : rows) {
    for (std::size_t k = 0; k < row.xs.size(); ++k) {
      const long long cx = row.xs[k];
      const long long cy = row.ys.empty() ? row.y : row.ys[k];
      const Pixel c = row.colors[k] != 0 ? row.colors[k] : row.own;
      for (long long y = std::max(cy - size.vertical, 0LL); y <= std::min(cy + size.vertical, height - 1LL);
           ++y)
        for (long long x = std::max(cx - size.horizontal, 0LL);
             x <= std::min(cx + size.horizontal, width - 1LL); ++x) {
          const auto at = static_cast<std::size_t>(y * width + x);
          if (std::llabs(cy - y) > nearness[at]) continue;
          nearness[at] = std::llabs(cy - y);
          picture[at] = c;
        }
    }
  }
  return picture;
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

// Rasterizes the rows as the chart hands them over: rows in a run with the same centres share
// them.
Image Rasterized(int width, int height, CellSize size, const std::vector<Row>& rows) {
  std::vector<RasterRow> raster;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    RasterRow out{rows[r].xs, rows[r].y, rows[r].ys, rows[r].colors, rows[r].own};
    if (r > 0 && rows[r].xs == rows[r - 1].xs) out.xs = raster.back().xs;
    raster.push_back(out);
  }
  Image image(width, height, 3);
  RasterizeCells(image.Rows(), raster, size);
  return image;
}

std::string Hex(Pixel p) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", p);
  return text;
}

void ExpectLikeTheReference(int width, int height, CellSize size, const std::vector<Row>& rows) {
  const std::vector<Pixel> want = ReferencePicture(width, height, size, rows);
  const Image image = Rasterized(width, height, size, rows);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Pixel got = image.At(x, y);
      const Pixel expected = want[static_cast<std::size_t>(y * width + x)];
      if (got != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << Hex(got) << ", expected " << Hex(expected);
    }
    for (int x = width; x < width + image.padding; ++x)
      if (image.At(x, y) != kUnwritten) ADD_FAILURE() << "line " << y << " written beyond its width";
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ";
}

// A map of rows laid out in pixels, as the tests draw it.
struct Layout {
  const char* name;
  int width, height;
  CellSize size;
  std::vector<Row> rows;
};

// Every layout of rows the tests draw: overlapping and apart, clipped, far off, out of order,
// sinking, not level, without cells.
std::vector<Layout> Layouts() {
  std::vector<Row> withOwnColors = Stack(4, 20, -5, Steps(1, 3, 12));
  for (Row& row : withOwnColors)
    for (std::size_t k = 0; k < row.xs.size(); k += 2) row.colors[k] = 0;
  withOwnColors[2].own = 0xFF00FF00u;
  // A map 64 pixels wide: four cells to a pixel, the last of them seen.
  const std::vector<int> fullRow = Steps(0, 1, 256);
  std::vector<int> quarterColumns;
  for (int k = 0; k < 256; ++k) quarterColumns.push_back(k / 4);

  return {
      {"no rows", 9, 6, {1, 1}, {}},
      {"rows without cells", 9, 6, {1, 1}, {Level(0, 3, {}), Level(1, 2, {})}},
      {"one cell", 9, 7, {2, 1}, {Level(0, 3, {4})}},
      {"rows apart, gaps between", 40, 30, {1, 1}, Stack(5, 25, -5, Steps(2, 4, 10))},
      {"rows taller than their spacing", 40, 30, {2, 4}, Stack(8, 26, -3, Steps(2, 4, 10))},
      {"cells wider than their spacing", 40, 12, {3, 1}, Stack(3, 9, -3, Steps(0, 2, 20))},
      {"rows on one line", 30, 10, {2, 2}, {Level(0, 5, Steps(0, 3, 8)), Level(1, 5, Steps(10, 3, 8))}},
      {"cells clipped at every edge",
       12,
       10,
       {2, 2},
       {Level(0, 12, {5}), Level(1, 11, {-3, -2, 0, 5, 11, 12, 13, 14}), Level(2, 9, {6}),
        Level(3, 0, {-2, 4, 13}), Level(4, -2, {1, 9}), Level(5, -3, {5})}},
      {"one-pixel cells", 16, 8, {0, 0}, Stack(8, 7, -1, Steps(0, 2, 8))},
      {"one-pixel-high cells, rows a line apart", 64, 40, {0, 0}, Stack(40, 39, -1, quarterColumns)},
      {"a row of fewer than 256 points among full rows",
       64,
       30,
       {1, 2},
       {Level(0, 25, quarterColumns), Level(1, 20, quarterColumns), Level(2, 16, Steps(10, 1, 40)),
        Level(3, 12, quarterColumns), Level(4, 6, quarterColumns)}},
      {"full rows wider than the area", 64, 20, {2, 3}, Stack(5, 18, -4, fullRow)},
      {"a full row, a gap, a full row",
       20,
       30,
       {1, 1},
       {Level(0, 25, Steps(0, 1, 20)), Level(1, 5, Steps(0, 1, 20))}},
      {"the row beneath shows through a one-pixel gap",
       10,
       6,
       {0, 1},
       {Level(0, 3, Steps(0, 1, 10)), Level(1, 2, Steps(0, 1, 9)), Level(2, 2, {})}},
      {"cells larger than the area", 10, 8, {100, 100}, {Level(0, 6, {2, 7}), Level(1, 3, {5})}},
      {"centres far off the area",
       20,
       12,
       {1000000, 2},
       {Level(0, 100000000, {5}), Level(1, 6, {-100000000, 100000000}), Level(2, 3, {-100000000}),
        Level(3, -100000000, {5})}},
      {"cells of no colour of their own take their row's", 40, 24, {1, 2}, withOwnColors},
      {"points out of order in a row", 40, 20, {2, 3}, Stack(4, 16, -4, {20, 4, 30, 12, 8, 36, 24, 16, 0})},
      {"a row in order between rows out of order",
       40,
       20,
       {2, 3},
       {Level(0, 15, {30, 5, 20, 10}), Level(1, 11, Steps(1, 4, 10)), Level(2, 7, {36, 2, 17, 24, 9})}},
      {"rows sinking on the image", 40, 30, {2, 4}, Stack(8, 4, 3, Steps(2, 4, 10))},
      {"one row sinking among rising ones",
       40,
       30,
       {2, 4},
       {Level(0, 24, Steps(0, 4, 10)), Level(1, 12, Steps(1, 4, 10)), Level(2, 18, Steps(2, 4, 10)),
        Level(3, 6, Steps(3, 4, 10))}},
      {"rows that are not level",
       30,
       24,
       {2, 2},
       {Scattered(0, Steps(2, 3, 9), {20, 18, 16, 14, 12, 10, 8, 6, 4}),
        Scattered(1, Steps(4, 3, 8), {4, 6, 8, 10, 12, 14, 16, 18})}},
      {"empty rows anywhere between level ones",
       30,
       20,
       {2, 2},
       {Level(0, 15, Steps(0, 3, 10)), Level(1, 50, {}), Level(2, 10, Steps(1, 3, 10)), Level(3, -9, {}),
        Level(4, 5, Steps(2, 3, 10))}},
  };
}

TEST(MapRasterTest, EveryLayoutOfRowsPaintsAsCellsFilledInDrawingOrderNearestLineOnTop) {
  for (const Layout& c : Layouts()) {
    SCOPED_TRACE(c.name);
    ExpectLikeTheReference(c.width, c.height, c.size, c.rows);
  }
}

// Where cells of two rows overlap, each line shows the row whose line is nearer; on the lower
// row's own line the upper row's cell shows only in the gap between the lower row's cells.
TEST(MapRasterTest, NearerRowCoversTheOtherWhereTheirCellsOverlap) {
  constexpr Pixel a = 0xFFAA0000u;
  constexpr Pixel b = 0xFF00BB00u;
  const std::vector<Row> rows = {Row{{1, 5}, 3, {}, {a, a}, 0}, Row{{3}, 2, {}, {b}, 0}};
  const char* const want[] = {
      ".......", "..bbb..", "aabbbaa", "aaabaaa", "aaa.aaa",
  };
  const Image image = Rasterized(7, 5, {1, 1}, rows);
  for (int y = 0; y < 5; ++y) {
    std::string line;
    for (int x = 0; x < 7; ++x)
      line += image.At(x, y) == a ? 'a' : image.At(x, y) == b ? 'b' : image.At(x, y) == 0 ? '.' : '?';
    EXPECT_EQ(line, want[y]) << "line " << y;
  }
}

// Rows of a full view: cells twice as tall as the rows' spacing. Every row shows as a band as
// tall as the spacing (give or take a pixel) around its own line, the first and last included.
TEST(MapRasterTest, RowsTallerThanTheirSpacingEachShowAroundTheirOwnLine) {
  struct Case {
    const char* name;
    int height, rows, halfHeight;
  };
  const Case cases[] = {
      {"20 rows in 200 lines", 200, 20, 10},    {"20 rows in 207 lines", 207, 20, 10},
      {"225 rows in 420 lines", 420, 225, 2},   {"900 rows in 900 lines", 900, 900, 1},
      {"900 rows in 1000 lines", 1000, 900, 1}, {"7 rows in 100 lines", 100, 7, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double spacing = static_cast<double>(c.height) / c.rows;
    std::vector<Row> rows;
    for (int r = 0; r < c.rows; ++r) {
      // Row 0 half a spacing above the bottom edge, the others rising from it; each on the line
      // its centre falls on.
      const int y = static_cast<int>(std::floor(c.height - (r + 0.5) * spacing));
      Row row{{2}, y, {}, {0}, 0xFF000000u | static_cast<Pixel>(r + 1)};
      rows.push_back(row);
    }
    const Image image = Rasterized(5, c.height, {2, c.halfHeight}, rows);
    std::vector<int> lines(static_cast<std::size_t>(c.rows), 0);
    std::vector<int> first(static_cast<std::size_t>(c.rows), -1);
    for (int y = 0; y < c.height; ++y) {
      const int r = static_cast<int>(image.At(2, y) & 0xFFFFFFu) - 1;
      ASSERT_GE(r, 0) << "line " << y << " shows no row";
      ASSERT_LT(r, c.rows);
      if (first[static_cast<std::size_t>(r)] < 0) first[static_cast<std::size_t>(r)] = y;
      ++lines[static_cast<std::size_t>(r)];
    }
    // Bands run from the last row at the top down to row 0, each in one piece around its line.
    for (int r = 0; r < c.rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      EXPECT_NEAR(lines[i], spacing, 1.0) << "row " << r;
      EXPECT_LE(first[i], rows[i].y) << "row " << r;
      EXPECT_GE(first[i] + lines[i] - 1, rows[i].y) << "row " << r;
      for (int y = first[i]; y < first[i] + lines[i]; ++y)
        ASSERT_EQ(image.At(2, y), rows[i].own) << "row " << r << " not in one piece";
    }
  }
}

// The cell a pixel shows is the cell the pixel is drawn in, for every pixel of every layout.
TEST(MapRasterTest, CellAtPixelFindsTheCellEachPixelIsDrawnIn) {
  for (const Layout& c : Layouts()) {
    SCOPED_TRACE(c.name);
    std::vector<RasterRow> raster;
    for (const Row& row : c.rows) raster.push_back(RasterRow{row.xs, row.y, row.ys, row.colors, row.own});
    const Image image = Rasterized(c.width, c.height, c.size, c.rows);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::optional<RasterCell> hit = CellAtPixel(raster, c.size, x, y);
        Pixel want = 0;  // no cell
        if (hit) {
          const Row& row = c.rows[static_cast<std::size_t>(hit->row)];
          const Pixel own = row.colors[static_cast<std::size_t>(hit->index)];
          want = own != 0 ? own : row.own;
        }
        ASSERT_EQ(Hex(image.At(x, y)), Hex(want)) << "at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace orrimap
