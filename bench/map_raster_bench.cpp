// Time of writing the cells of a full map of 900 rows of 256 points into the image of a plot
// area of 1466 x 881 pixels (the main window at 1600 x 1000): the full view, a zoom of 64
// points by 3 data sets, and the same full map with its rows upside down, which is written cell
// by cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "map/map_raster.h"

namespace {

constexpr int kWidth = 1466;
constexpr int kHeight = 881;
constexpr int kRows = 900;
constexpr int kPoints = 256;

struct Map {
  std::vector<int> xs;
  std::vector<std::uint32_t> colors;  // row by row, point by point
  std::vector<orrimap::RasterRow> rows;
};

// Rows evenly spaced over `rowsSpan` pixels of height and points over `pointsSpan` pixels of
// width, starting at the given offsets (negative: off the area), every row on the same columns.
Map LaidOut(double pointsSpan, int left, double rowsSpan, int top, bool upsideDown) {
  Map m;
  for (int k = 0; k < kPoints; ++k) m.xs.push_back(left + static_cast<int>(k * pointsSpan / kPoints + 0.5));
  m.colors.resize(static_cast<std::size_t>(kRows) * kPoints);
  for (std::size_t i = 0; i < m.colors.size(); ++i)
    m.colors[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  for (int r = 0; r < kRows; ++r) {
    orrimap::RasterRow row;
    row.xs = m.xs;
    const int step = static_cast<int>((upsideDown ? r : kRows - 1 - r) * rowsSpan / kRows + 0.5);
    row.y = top + step;
    row.colors =
        std::span<const std::uint32_t>(m.colors).subspan(static_cast<std::size_t>(r) * kPoints, kPoints);
    m.rows.push_back(row);
  }
  return m;
}

void Run(benchmark::State& state, const Map& m, orrimap::CellSize size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  const orrimap::PixelRows image{pixels.data(), kWidth, kHeight, kWidth};
  for (auto _ : state) {
    orrimap::RasterizeCells(image, m.rows, size);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}

void BM_RasterFullView(benchmark::State& state) {
  static const Map m = LaidOut(kWidth, 0, kHeight, 0, false);
  Run(state, m, {6, 1});  // 1466 / 256 and 881 / 900, rounded
}
BENCHMARK(BM_RasterFullView)->Unit(benchmark::kMillisecond);

void BM_RasterZoomed(benchmark::State& state) {
  // 64 of the 256 points and 3 of the 30 data sets (90 of the 900 rows) fill the area.
  static const Map m = LaidOut(kWidth * 4.0, -kWidth * 3 / 2, kHeight * 10.0, -kHeight * 5, false);
  Run(state, m, {23, 294});
}
BENCHMARK(BM_RasterZoomed)->Unit(benchmark::kMillisecond);

void BM_RasterCellByCell(benchmark::State& state) {
  static const Map m = LaidOut(kWidth, 0, kHeight, 0, true);
  Run(state, m, {6, 1});
}
BENCHMARK(BM_RasterCellByCell)->Unit(benchmark::kMillisecond);

}  // namespace
