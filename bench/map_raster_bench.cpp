// Time of writing the cells of a full map of 900 rows of 256 points into the image of a plot
// area of 1466 x 881 pixels (the main window at 1600 x 1000), in the full view and in a zoom of
// 64 points by 3 data sets, and of laying the grid out for such an area (done once for each
// layout, not for each paint); and of writing a panel of the campaign's sections, cells of two
// bytes, through the same raster.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "map/map_raster.h"

namespace {

constexpr int kWidth = 1466;
constexpr int kHeight = 881;
constexpr int kRows = 900;
constexpr int kPoints = 256;

struct Map {
  std::vector<int> columns;
  std::vector<int> lines;
  std::vector<std::uint8_t> indices;  // row by row, point by point
  std::array<std::uint32_t, 256> table{};
};

// Rows evenly spaced over `rowsSpan` pixels of height and points over `pointsSpan` pixels of
// width, starting at the given offsets (negative: off the area), row 1 at the bottom.
Map LaidOut(double pointsSpan, int left, double rowsSpan, int top) {
  Map m;
  for (int k = 0; k < kPoints; ++k)
    m.columns.push_back(left + static_cast<int>((k + 0.5) * pointsSpan / kPoints));
  for (int r = 0; r < kRows; ++r)
    m.lines.push_back(top + static_cast<int>((kRows - 1 - r + 0.5) * rowsSpan / kRows));
  m.indices.resize(static_cast<std::size_t>(kRows) * kPoints);
  for (std::size_t i = 0; i < m.indices.size(); ++i)
    m.indices[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  for (std::size_t i = 0; i < m.table.size(); ++i)
    m.table[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
  return m;
}

void Run(benchmark::State& state, const Map& m, orrimap::CellSize size) {
  const orrimap::GridPixels layout = orrimap::LayOutGrid(m.columns, m.lines, size, kWidth, kHeight);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  const orrimap::PixelRows image{pixels.data(), kWidth, kHeight, kWidth};
  for (auto _ : state) {
    orrimap::RasterizeGrid(image, layout, orrimap::NarrowCells{m.indices, kPoints, m.table});
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}

void BM_RasterFullView(benchmark::State& state) {
  static const Map m = LaidOut(kWidth, 0, kHeight, 0);
  Run(state, m, {6, 1});  // 1466 / 256 and 881 / 900, rounded
}
BENCHMARK(BM_RasterFullView)->Unit(benchmark::kMillisecond);

void BM_RasterZoomed(benchmark::State& state) {
  // 64 of the 256 points and 3 of the 30 data sets (90 of the 900 rows) fill the area.
  static const Map m = LaidOut(kWidth * 4.0, -kWidth * 3 / 2, kHeight * 10.0, -kHeight * 5);
  Run(state, m, {23, 294});
}
BENCHMARK(BM_RasterZoomed)->Unit(benchmark::kMillisecond);

void BM_LayOutFullView(benchmark::State& state) {
  static const Map m = LaidOut(kWidth, 0, kHeight, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(orrimap::LayOutGrid(m.columns, m.lines, {6, 1}, kWidth, kHeight));
}
BENCHMARK(BM_LayOutFullView)->Unit(benchmark::kMicrosecond);

void BM_LayOutZoomed(benchmark::State& state) {
  static const Map m = LaidOut(kWidth * 4.0, -kWidth * 3 / 2, kHeight * 10.0, -kHeight * 5);
  for (auto _ : state)
    benchmark::DoNotOptimize(orrimap::LayOutGrid(m.columns, m.lines, {23, 294}, kWidth, kHeight));
}
BENCHMARK(BM_LayOutZoomed)->Unit(benchmark::kMicrosecond);

// A panel of the campaign's sections as the Campaign window draws it: 1,000 files over the 1,466
// pixel columns, 900 rows over 300 lines, cells of two bytes into a table of 258 colours.
void BM_RasterCampaignPanel(benchmark::State& state) {
  constexpr int kFiles = 1000;
  constexpr int kPanelHeight = 300;
  std::vector<int> files(kWidth);
  for (int x = 0; x < kWidth; ++x) files[static_cast<std::size_t>(x)] = x * kFiles / kWidth;
  std::vector<int> rows(kPanelHeight);
  for (int y = 0; y < kPanelHeight; ++y)
    rows[static_cast<std::size_t>(y)] = (kPanelHeight - 1 - y) * kRows / kPanelHeight;
  const orrimap::GridPixels layout = orrimap::GridLayout(files, rows);
  std::vector<std::uint16_t> cells(static_cast<std::size_t>(kRows) * kFiles);
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<std::uint16_t>((i * 2654435761u >> 24) % 258);
  std::vector<std::uint32_t> table(258);
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kPanelHeight);
  const orrimap::PixelRows image{pixels.data(), kWidth, kPanelHeight, kWidth};
  for (auto _ : state) {
    orrimap::RasterizeGrid(image, layout, orrimap::WideCells{cells, kFiles, table});
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterCampaignPanel)->Unit(benchmark::kMillisecond);

}  // namespace
