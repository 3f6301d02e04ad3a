// The map plottable draws each cell as a (2 x size + 1)-pixel rectangle centred on its point,
// where rows overlap the nearer row's cells on top, within a row later cells over earlier ones,
// and reports the cell drawn under a click.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>

#include "gui_support/gui_fixture.h"
#include "map/ui/MapPlottable.h"

namespace orrimap::gui_test {
namespace {

class MapPlottableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart_ = std::make_unique<TMainChart>(&palette_);
    chart_->resize(500, 400);
    chart_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart_.get()));
    map_ = chart_->Map();
    chart_->xAxis->setRange(0, 100);
    chart_->yAxis->setRange(0, 100);
  }

  // The pixel a point is drawn on: the nearest column, and the line its Y falls on.
  QPoint PixelOf(double x, double y) const {
    return QPoint(qRound(chart_->xAxis->coordToPixel(x)),
                  static_cast<int>(std::floor(chart_->yAxis->coordToPixel(y))));
  }

  QImage Picture() {
    chart_->replot();
    return chart_->grab().toImage();
  }

  Palette palette_{};
  std::unique_ptr<TMainChart> chart_;
  MapPlottable* map_ = nullptr;
};

TEST_F(MapPlottableTest, CellCoversTwiceItsSizePlusOnePixelCentredOnItsPoint) {
  map_->CreateRows(1);
  map_->AddPoint(1, 50, 50);
  map_->SetPointColor(1, 0, MakeColor(10, 20, 30));
  map_->SetCellSize({3, 2});
  const QImage image = Picture();
  const QPoint c = PixelOf(50, 50);
  const QColor cell(10, 20, 30);
  QRect covered;
  for (int y = c.y() - 10; y <= c.y() + 10; ++y)
    for (int x = c.x() - 10; x <= c.x() + 10; ++x)
      if (PixelAt(image, x, y) == cell) covered |= QRect(x, y, 1, 1);
  EXPECT_EQ(covered, QRect(c.x() - 3, c.y() - 2, 7, 5));
}

TEST_F(MapPlottableTest, NearerRowsAndLaterPointsCoverTheOthersAndTheClickFindsTheCellSeen) {
  // Row 1 has two overlapping points; row 2 overlaps both of them.
  map_->CreateRows(2);
  map_->AddPoint(1, 50, 50);
  map_->AddPoint(1, 51, 50);
  map_->AddPoint(2, 50.5, 51);
  map_->SetPointColor(1, 0, MakeColor(200, 0, 0));
  map_->SetPointColor(1, 1, MakeColor(0, 200, 0));
  map_->SetPointColor(2, 0, MakeColor(0, 0, 200));
  map_->SetCellSize({6, 6});
  const QImage image = Picture();

  const QPoint a = PixelOf(50, 50);
  const QPoint b = PixelOf(51, 50);
  const QPoint top = PixelOf(50.5, 51);
  // Every pixel is drawn in the colour of the cell that the click there finds.
  for (int y = top.y() - 8; y <= a.y() + 8; ++y) {
    for (int x = a.x() - 8; x <= b.x() + 8; ++x) {
      const std::optional<MapCell> hit = map_->CellAt(QPointF(x + 0.5, y + 0.5));
      const QColor expected = hit ? map_->CellColor(hit->row, hit->index) : QColor(Qt::white);
      ASSERT_EQ(PixelAt(image, x, y), expected) << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(map_->CellAt(QPointF(a.x() - 6, a.y() + 6)), (MapCell{1, 0}));  // only the first cell
  EXPECT_EQ(map_->CellAt(QPointF(b.x(), a.y() + 6)), (MapCell{1, 1}));      // the later point
  EXPECT_EQ(map_->CellAt(QPointF(a.x(), a.y())), (MapCell{1, 1}));          // on row 1's line
  EXPECT_EQ(map_->CellAt(QPointF(top.x(), top.y())), (MapCell{2, 0}));      // on row 2's line
  // Between the lines, the nearer row; halfway, the later.
  ASSERT_GE(a.y() - top.y(), 2);
  for (int y = top.y(); y <= a.y(); ++y) {
    const MapCell nearer = y - top.y() <= a.y() - y ? MapCell{2, 0} : MapCell{1, 1};
    EXPECT_EQ(map_->CellAt(QPointF(top.x(), y)), nearer) << "line " << y;
  }
}

TEST_F(MapPlottableTest, EveryPixelIsTheCellTheClickFindsForEveryLayoutOfRows) {
  struct Case {
    const char* name;
    int rows, points;
    CellSize size;
    std::function<double(int r, int k)> x;
    std::function<double(int r, int k)> y;
    QCPRange xRange, yRange;
  };
  auto gridX = [](int, int k) { return k * 2.5; };
  auto gridY = [](int r, int) { return r * 10.0; };
  const Case cases[] = {
      {"overlapping grid", 10, 40, {3, 4}, gridX, gridY, {0, 100}, {0, 100}},
      {"zoomed grid, huge cells", 10, 40, {9, 30}, gridX, gridY, {20, 40}, {30, 70}},
      {"cells apart, gaps between", 10, 40, {1, 1}, gridX, gridY, {0, 100}, {0, 100}},
      {"rows of different extents",
       10,
       40,
       {4, 12},
       [](int r, int k) { return r * 3 + k * 1.5; },
       gridY,
       {0, 100},
       {0, 100}},
      {"points out of order in a row",
       10,
       40,
       {4, 12},
       [](int, int k) { return (k * 37) % 40 * 2.5; },
       gridY,
       {0, 100},
       {0, 100}},
      {"rows sinking on the screen",
       10,
       40,
       {3, 8},
       gridX,
       [](int r, int) { return 100 - r * 10.0; },
       {0, 100},
       {0, 100}},
      {"a row that is not level",
       10,
       40,
       {3, 8},
       gridX,
       [](int r, int k) { return r * 10.0 + (k % 3); },
       {0, 100},
       {0, 100}},
  };
  chart_->resize(320, 260);
  // Tick marks are drawn over the map: leave them out here.
  chart_->xAxis->setTicks(false);
  chart_->yAxis->setTicks(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_->CreateRows(c.rows);
    for (int r = 1; r <= c.rows; ++r)
      for (int k = 0; k < c.points; ++k) {
        map_->AddPoint(r, c.x(r, k), c.y(r, k));
        map_->SetPointColor(r, k, MakeColor(r * 20, k * 5, 100 + (r + k) % 2 * 100));
      }
    map_->SetCellSize(c.size);
    chart_->xAxis->setRange(c.xRange);
    chart_->yAxis->setRange(c.yRange);
    map_->setVisible(false);
    const QImage background = Picture();  // grid lines show where no cell lies
    map_->setVisible(true);
    const QImage image = Picture();
    const QRect plot = chart_->axisRect()->rect();
    // One pixel around the plot area too: no cell is seen or found beyond its edges.
    for (int y = plot.top() - 1; y <= plot.bottom() + 1; ++y) {
      for (int x = plot.left() - 1; x <= plot.right() + 1; ++x) {
        const std::optional<MapCell> hit = map_->CellAt(QPointF(x + 0.5, y + 0.5));
        const QColor expected = hit ? map_->CellColor(hit->row, hit->index) : PixelAt(background, x, y);
        ASSERT_EQ(PixelAt(image, x, y), expected) << "at " << x << "," << y;
      }
    }
  }
}

TEST_F(MapPlottableTest, UncolouredCellsTakeTheirRowsColour) {
  map_->CreateRows(2);
  map_->AddPoint(1, 20, 20);
  map_->AddPoint(2, 80, 80);
  map_->SetCellSize({2, 2});
  const QImage image = Picture();
  EXPECT_FALSE(map_->HasOwnColor(1, 0));
  EXPECT_NE(map_->RowColor(1), map_->RowColor(2));
  EXPECT_EQ(PixelAt(image, PixelOf(20, 20).x(), PixelOf(20, 20).y()), map_->RowColor(1));
  EXPECT_EQ(PixelAt(image, PixelOf(80, 80).x(), PixelOf(80, 80).y()), map_->RowColor(2));
}

TEST_F(MapPlottableTest, NoCellIsFoundOutsideThePlotArea) {
  map_->CreateRows(1);
  map_->AddPoint(1, 0, 0);  // the plot area's lower-left corner: most of the cell lies outside
  map_->SetCellSize({5, 5});
  chart_->replot();
  const QRect plot = chart_->axisRect()->rect();
  EXPECT_TRUE(map_->CellAt(QPointF(plot.left() + 1, plot.bottom() - 1)).has_value());
  EXPECT_FALSE(map_->CellAt(QPointF(plot.left() - 2, plot.bottom() - 1)).has_value());
  EXPECT_FALSE(map_->CellAt(QPointF(plot.left() + 1, plot.bottom() + 2)).has_value());
}

TEST_F(MapPlottableTest, DoubleClickReportsRowPointIndexAndButton) {
  map_->CreateRows(2);
  map_->AddPoint(1, 30, 30);
  map_->AddPoint(2, 60, 60);
  map_->AddPoint(2, 70, 60);
  map_->SetCellSize({2, 2});
  chart_->replot();
  QSignalSpy spy(chart_.get(), &TMainChart::CellDoubleClicked);
  QTest::mouseDClick(chart_.get(), Qt::RightButton, {}, PixelOf(70, 60));
  QTest::mouseDClick(chart_.get(), Qt::LeftButton, {}, PixelOf(30, 30));
  QTest::mouseDClick(chart_.get(), Qt::LeftButton, {}, PixelOf(50, 10));  // no cell there
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0], (QList<QVariant>{2, 1, QVariant::fromValue(Qt::RightButton)}));
  EXPECT_EQ(spy[1], (QList<QVariant>{1, 0, QVariant::fromValue(Qt::LeftButton)}));
}

TEST_F(MapPlottableTest, KeyAndValueRangesAreTheExtentOfThePoints) {
  map_->CreateRows(2);
  map_->AddPoint(1, -127, 0);
  map_->AddPoint(2, 128, 14.0 / 15);
  bool found = false;
  EXPECT_EQ(map_->getKeyRange(found), QCPRange(-127, 128));
  EXPECT_TRUE(found);
  EXPECT_EQ(map_->getValueRange(found), QCPRange(0, 14.0 / 15));
  map_->ReleaseRows();
  map_->getKeyRange(found);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace orrimap::gui_test
