// Both pictures of cells, the map and the campaign's sections, are drawn and looked up by one
// rule: every pixel of a chart is drawn in the colour of the cell that the look-up the window
// uses there names (the map's click and hover, the Campaign window's read-out and click), and
// shows the background where it names none, for every layout of either grid; no cell is seen or
// found beyond the plot area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_section.h"
#include "campaign/ui/CampaignChart.h"
#include "gui/IndexImagePlottable.h"
#include "gui_support/gui_fixture.h"
#include "moments/moment_quantities.h"

namespace orrimap::gui_test {
namespace {

// A chart on the screen with its pictures of cells and the look-up its window uses: the cell
// (row, grid column) named at widget pixel `pixel` of picture `picture`.
struct Drawn {
  std::unique_ptr<QCustomPlot> chart;
  std::vector<IndexImagePlottable*> pictures;
  std::function<std::optional<RasterCell>(std::size_t picture, QPoint pixel)> lookUp;
};

// A palette whose 256 entries differ from one another.
Palette DistinctPalette() {
  Palette p{};
  for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = MakeColor(i, 255 - i, (i * 7) % 256);
  return p;
}

// The map's grid of `rows` rows of `nhts` heights, cell (r, k) in palette entry (r x 37 + k)
// mod 256, cells of `size`, on these axes; the look-up is the click's and the hover's.
Drawn MapOf(int rows, int nhts, CellSize size, QCPRange x, QCPRange y) {
  static const Palette palette = DistinctPalette();
  auto chart = std::make_unique<TMainChart>(&palette);
  MapPlottable* map = chart->Map();
  map->CreateRows(rows);
  map->PlaceRowsOnGrid(MapCoordinatesFor(nhts));
  map->SetColorTable(palette);
  std::vector<std::uint8_t> indices;
  for (int r = 1; r <= rows; ++r)
    for (int k = 0; k < MapPlottable::kPoints; ++k)
      indices.push_back(static_cast<std::uint8_t>((r * 37 + k) % 256));
  map->SetCellIndices(std::move(indices));
  map->SetCellSize(size);
  chart->xAxis->setRange(x);
  chart->yAxis->setRange(y);
  // Tick marks are drawn over the map: leave them out here.
  chart->xAxis->setTicks(false);
  chart->yAxis->setTicks(false);
  Drawn d;
  d.pictures = {map};
  d.lookUp = [map](std::size_t, QPoint p) -> std::optional<RasterCell> {
    const std::optional<MapCell> hit = map->CellAt(QPointF(p.x() + 0.5, p.y() + 0.5));
    if (!hit) return std::nullopt;
    return RasterCell{hit->row - 1, hit->index};
  };
  d.chart = std::move(chart);
  return d;
}

constexpr int kRows = 4;

// `files` columns of SNR and Doppler shift, file c at `time(c)`, each cell a value of its own;
// cells (c, r) with c + r divisible by 5 without signal, those with c + 2 r divisible by 7
// without a value. The look-up is the Campaign window's read-out and click.
Drawn CampaignOf(int files, const std::function<double(int)>& time) {
  std::vector<CampaignColumn> columns;
  for (int c = 0; c < files; ++c) {
    CampaignColumn col{"/data/day/f" + std::to_string(c) + ".tl", time(c), kRows, {}, {}};
    col.values.resize(2 * kRows);
    col.noSignal.assign(kRows, 0);
    for (int r = 0; r < kRows; ++r) {
      const float v = (c + 3 * r) % 23 * 1.5f;
      col.values[static_cast<std::size_t>(r)] = (c + 2 * r) % 7 == 0 ? std::nanf("") : v;
      col.values[static_cast<std::size_t>(kRows + r)] = v - 15;
      if ((c + r) % 5 == 0) col.noSignal[static_cast<std::size_t>(r)] = 1;
    }
    columns.push_back(std::move(col));
  }
  const std::vector<std::size_t> quantities{MomentColumnIndex("snr"), MomentColumnIndex("doppler_shift")};
  auto section =
      std::make_shared<const CampaignSection>(MakeSection(std::move(columns), {quantities, {}, {}}));
  auto chart = std::make_unique<CampaignChart>();
  chart->SetSection(section, {});
  Drawn d;
  for (int p = 0; p < chart->PanelCount(); ++p) {
    chart->PanelRect(p)->axis(QCPAxis::atBottom)->setTicks(false);
    chart->PanelRect(p)->axis(QCPAxis::atLeft)->setTicks(false);
    d.pictures.push_back(chart->PanelCells(p));
  }
  CampaignChart* shown = chart.get();
  d.lookUp = [shown](std::size_t panel, QPoint p) -> std::optional<RasterCell> {
    // As the window reads out and clicks: the panel under the pointer, its column and row.
    if (!shown->PanelRect(static_cast<int>(panel))->rect().contains(p)) return std::nullopt;
    const int column = shown->ColumnAtPixel(p.x());
    const int row = shown->RowAtPixel(static_cast<int>(panel), p.y());
    if (column < 0 || row < 0) return std::nullopt;
    return RasterCell{row, column};
  };
  d.chart = std::move(chart);
  return d;
}

TEST(PictureCells, EveryPixelIsTheCellTheLookUpNamesThereForEveryLayoutOfEitherPicture) {
  struct Case {
    const char* name;
    QSize size;
    std::function<Drawn()> make;
  };
  const auto everyMinute = [](int c) { return 1.7e9 + 60.0 * c; };
  const Case cases[] = {
      {"map: full view, cells overlapping",
       {320, 260},
       [] {
         return MapOf(10, 5, {1, 12}, {-127.5, 128.5}, {-0.1, 1.9});
       }},
      {"map: zoomed, huge cells",
       {320, 260},
       [] {
         return MapOf(10, 5, {9, 30}, {-20, 0}, {0.3, 0.9});
       }},
      {"map: cells apart, gaps between",
       {320, 260},
       [] {
         return MapOf(10, 5, {1, 1}, {-127.5, -60}, {-0.1, 1.9});
       }},
      {"map: cells far wider than the points' spacing",
       {320, 260},
       [] {
         return MapOf(4, 2, {40, 3}, {-127.5, 128.5}, {-0.25, 1.75});
       }},
      {"map: grid off to one side",
       {320, 260},
       [] {
         return MapOf(10, 5, {3, 8}, {100, 200}, {1.0, 3.0});
       }},
      {"campaign: a dozen files", {500, 400}, [&] { return CampaignOf(12, everyMinute); }},
      {"campaign: more files than pixel columns", {400, 300}, [&] { return CampaignOf(700, everyMinute); }},
      {"campaign: a gap of an hour",
       {600, 400},
       [] { return CampaignOf(20, [](int c) { return 1.7e9 + 60.0 * c + (c >= 10 ? 3600 : 0); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn d = c.make();
    d.chart->resize(c.size);
    d.chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.chart.get()));
    for (IndexImagePlottable* p : d.pictures) p->setVisible(false);
    d.chart->replot();
    const QImage background = d.chart->grab().toImage();  // grid lines show where no cell lies
    for (IndexImagePlottable* p : d.pictures) p->setVisible(true);
    d.chart->replot();
    const QImage image = d.chart->grab().toImage();
    for (std::size_t i = 0; i < d.pictures.size(); ++i) {
      SCOPED_TRACE("picture " + std::to_string(i));
      const IndexImagePlottable& picture = *d.pictures[i];
      const QRect plot = picture.keyAxis()->axisRect()->rect();
      int cells = 0;
      // One pixel around the plot area too: no cell is seen or found beyond its edges.
      for (int y = plot.top() - 1; y <= plot.bottom() + 1; ++y) {
        for (int x = plot.left() - 1; x <= plot.right() + 1; ++x) {
          const std::optional<RasterCell> hit = d.lookUp(i, QPoint(x, y));
          const std::uint32_t argb = hit ? picture.CellArgb(hit->row, hit->index) : 0;
          // A cell without a value is drawn transparent: the background shows.
          const QColor expected = qAlpha(argb) != 0 ? QColor::fromRgb(argb) : PixelAt(background, x, y);
          ASSERT_EQ(PixelAt(image, x, y), expected) << "at " << x << "," << y;
          if (hit) ++cells;
        }
      }
      EXPECT_GT(cells, 0) << "no cell seen at all";
    }
  }
}

}  // namespace
}  // namespace orrimap::gui_test
