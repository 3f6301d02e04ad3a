// The map plottable draws its grid, each cell a (2 x size + 1)-pixel rectangle centred on its
// point, where cells overlap the nearer row's and, of it, the nearer point's on top, and reports
// the cell drawn under a click.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>

#include "gui_support/gui_fixture.h"
#include "map/ui/MapPlottable.h"

namespace orrimap::gui_test {
namespace {

// A palette whose 256 entries differ from one another.
Palette DistinctPalette() {
  Palette p{};
  for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = MakeColor(i, 255 - i, (i * 7) % 256);
  return p;
}

class MapPlottableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart_ = std::make_unique<TMainChart>(&palette_);
    chart_->resize(500, 400);
    chart_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart_.get()));
    map_ = chart_->Map();
  }

  // `rows` rows of a grid of `nhts` heights, cell (r, k) in palette entry index(r, k).
  template <typename Index>
  void Fill(int rows, int nhts, Index index) {
    map_->CreateRows(rows);
    grid_ = MapCoordinatesFor(nhts);
    map_->PlaceRowsOnGrid(grid_);
    map_->SetColorTable(DistinctPalette());
    indices_.clear();
    for (int r = 1; r <= rows; ++r)
      for (int k = 0; k < MapPlottable::kPoints; ++k)
        indices_.push_back(static_cast<std::uint8_t>(index(r, k)));
    map_->SetCellIndices(indices_);
  }

  // The pixel a point is drawn on: the column its X and the line its Y falls in.
  QPoint PixelOf(double x, double y) const { return PixelOfPoint(*chart_, x, y); }
  QPoint PixelOfCell(int r, int k) const { return gui_test::PixelOfCell(*chart_, grid_, r, k); }
  // The colour of cell (r, k): its palette entry.
  QColor ColorOfCell(int r, int k) const {
    return ColorOf(DistinctPalette()[indices_.at(static_cast<std::size_t>(r - 1) * MapPlottable::kPoints +
                                                 static_cast<std::size_t>(k))]);
  }

  QImage Picture() {
    chart_->replot();
    return chart_->grab().toImage();
  }

  Palette palette_{};
  std::unique_ptr<TMainChart> chart_;
  MapPlottable* map_ = nullptr;
  MapCoordinates grid_;
  std::vector<std::uint8_t> indices_;
};

TEST_F(MapPlottableTest, CellCoversTwiceItsSizePlusOnePixelCentredOnItsPoint) {
  // Points 20 pixels apart: the cell of point 11 stands alone.
  Fill(1, 1, [](int, int k) { return k == 10 ? 200 : 0; });
  chart_->xAxis->setRange(-127, -102);  // 25 points over the plot's width
  chart_->yAxis->setRange(-1, 1);
  map_->SetCellSize({3, 2});
  const QImage image = Picture();
  const QPoint c = PixelOfCell(1, 10);
  const QColor cell = ColorOf(DistinctPalette()[200]);
  QRect covered;
  for (int y = c.y() - 10; y <= c.y() + 10; ++y)
    for (int x = c.x() - 10; x <= c.x() + 10; ++x)
      if (PixelAt(image, x, y) == cell) covered |= QRect(x, y, 1, 1);
  EXPECT_EQ(covered, QRect(c.x() - 3, c.y() - 2, 7, 5));
}

TEST_F(MapPlottableTest, NearerRowsAndNearerPointsCoverTheOthersAndTheClickFindsTheCellSeen) {
  // Two rows 10 lines apart, points 4 columns apart; cells 13 x 13 overlap on every side.
  Fill(2, 1, [](int r, int k) { return (r * 100 + k) % 256; });
  chart_->xAxis->setRange(-127, -127 + chart_->axisRect()->width() / 4.0);
  chart_->yAxis->setRange(-2, chart_->axisRect()->height() / 10.0 - 2);
  map_->SetCellSize({6, 6});
  const QImage image = Picture();
  const QPoint a = PixelOfCell(1, 5);
  const QPoint b = PixelOfCell(2, 6);
  ASSERT_EQ(a.y() - b.y(), 10);
  // Every pixel is drawn in the colour of the cell that the click there finds.
  for (int y = b.y() - 6; y <= a.y() + 6; ++y) {
    for (int x = a.x() - 8; x <= b.x() + 8; ++x) {
      const std::optional<MapCell> hit = map_->CellAt(QPointF(x + 0.5, y + 0.5));
      ASSERT_TRUE(hit.has_value()) << "at " << x << "," << y;
      ASSERT_EQ(PixelAt(image, x, y), ColorOfCell(hit->row, hit->index)) << "at " << x << "," << y;
    }
  }
  // Each point shows around its own column: the nearer point, and halfway the later.
  for (int x = a.x(); x <= a.x() + 4; ++x) {
    const int index = x - a.x() < 2 ? 5 : 6;
    EXPECT_EQ(map_->CellAt(QPointF(x + 0.5, a.y() + 0.5)), (MapCell{1, index})) << "column " << x;
  }
  // Between the lines, the nearer row; halfway, the later.
  for (int y = b.y(); y <= a.y(); ++y) {
    const int row = y - b.y() <= a.y() - y ? 2 : 1;
    EXPECT_EQ(map_->CellAt(QPointF(a.x() + 0.5, y + 0.5)), (MapCell{row, 5})) << "line " << y;
  }
}

// Every pixel is the cell the click finds, for every layout of the grid: in the table of both
// pictures of cells (picture_cells_test.cpp).

TEST_F(MapPlottableTest, UncolouredCellsTakeTheirRowsColour) {
  map_->CreateRows(2);
  grid_ = MapCoordinatesFor(1);
  map_->PlaceRowsOnGrid(grid_);
  map_->SetCellSize({2, 2});
  chart_->UndoZoom();
  const QImage image = Picture();
  EXPECT_FALSE(map_->IsColored());
  for (int r = 1; r <= 2; ++r) {
    for (int k : {50, 100, 200}) {
      const QPoint at = PixelOfCell(r, k);
      EXPECT_EQ(PixelAt(image, at.x(), at.y()), UncoloredRowColor(r))
          << "record " << r << ", point " << k + 1;
    }
  }
}

TEST(UncoloredRowColor, NeighbouringRowsDiffer) {
  for (int r = 1; r < MapPlottable::kMaxRows; ++r)
    ASSERT_NE(UncoloredRowColor(r), UncoloredRowColor(r + 1)) << "rows " << r << " and " << r + 1;
}

TEST_F(MapPlottableTest, RowsWithoutPointsDrawAndFindNothing) {
  map_->CreateRows(3);
  EXPECT_FALSE(map_->IsFilled());
  chart_->replot();
  const QRect plot = chart_->axisRect()->rect();
  EXPECT_FALSE(map_->CellAt(plot.center()).has_value());
}

TEST_F(MapPlottableTest, NoCellIsFoundOutsideThePlotArea) {
  Fill(1, 1, [](int, int) { return 0; });
  map_->SetCellSize({5, 5});
  chart_->xAxis->setRange(-127, 0);  // point 1 at the plot area's lower-left corner
  chart_->yAxis->setRange(0, 1);
  chart_->replot();
  const QRect plot = chart_->axisRect()->rect();
  EXPECT_TRUE(map_->CellAt(QPointF(plot.left() + 1, plot.bottom() - 1)).has_value());
  EXPECT_FALSE(map_->CellAt(QPointF(plot.left() - 2, plot.bottom() - 1)).has_value());
  EXPECT_FALSE(map_->CellAt(QPointF(plot.left() + 1, plot.bottom() + 2)).has_value());
}

TEST_F(MapPlottableTest, DoubleClickReportsRowPointIndexAndButton) {
  Fill(2, 1, [](int, int) { return 0; });
  map_->SetCellSize({2, 2});
  chart_->xAxis->setRange(-127.5, -107.5);
  chart_->yAxis->setRange(-0.5, 3);
  chart_->replot();
  QSignalSpy spy(chart_.get(), &TMainChart::CellDoubleClicked);
  QTest::mouseDClick(chart_.get(), Qt::RightButton, {}, PixelOfCell(2, 9));
  QTest::mouseDClick(chart_.get(), Qt::LeftButton, {}, PixelOfCell(1, 0));
  QTest::mouseDClick(chart_.get(), Qt::LeftButton, {}, PixelOf(-120, 2.5));  // no cell there
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0], (QList<QVariant>{2, 9, QVariant::fromValue(Qt::RightButton)}));
  EXPECT_EQ(spy[1], (QList<QVariant>{1, 0, QVariant::fromValue(Qt::LeftButton)}));
}

TEST_F(MapPlottableTest, KeyAndValueRangesAreTheExtentOfThePoints) {
  map_->CreateRows(15);
  map_->PlaceRowsOnGrid(MapCoordinatesFor(15));
  bool found = false;
  EXPECT_EQ(map_->getKeyRange(found), QCPRange(-127, 128));
  EXPECT_TRUE(found);
  EXPECT_EQ(map_->getValueRange(found), QCPRange(0, CellY(MapCoordinatesFor(15), 15)));
  map_->ReleaseRows();
  map_->getKeyRange(found);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace orrimap::gui_test
