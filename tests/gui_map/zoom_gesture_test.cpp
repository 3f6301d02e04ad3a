// The chart's zoom gesture: a left-button rectangle dragged from its upper-left to its
// lower-right corner zooms into it, a drag in any other direction undoes the zoom, a drag of
// 16 pixels or less in either direction is ignored, and only the left button counts. The zoom
// and undo-zoom events come after the axes have changed.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui_support/gui_fixture.h"
#include "map/ui/MapPlottable.h"

namespace orrimap::gui_test {
namespace {

class ZoomGesture : public ::testing::Test {
 protected:
  void SetUp() override {
    chart_ = std::make_unique<TMainChart>(&palette_);
    chart_->resize(600, 500);
    chart_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart_.get()));
    MapPlottable* map = chart_->Map();
    map->CreateRows(11);  // eleven data sets of one height: rows at 0..10
    map->PlaceRowsOnGrid(MapCoordinatesFor(1));
    chart_->UndoZoom();
    chart_->replot();
  }

  Palette palette_{};
  std::unique_ptr<TMainChart> chart_;
};

TEST_F(ZoomGesture, DragsAsOneTable) {
  enum Outcome { kIgnored, kZooms, kUndoes };
  struct Case {
    const char* name;
    int dx;
    int dy;
    Qt::MouseButton button;
    Outcome outcome;
  };
  const Case cases[] = {
      {"down-right beyond 16 pixels zooms", 120, 90, Qt::LeftButton, kZooms},
      {"down-right by 17 and 17 zooms", 17, 17, Qt::LeftButton, kZooms},
      {"16 pixels across is ignored", 16, 90, Qt::LeftButton, kIgnored},
      {"16 pixels down is ignored", 120, 16, Qt::LeftButton, kIgnored},
      {"up-left undoes", -120, -90, Qt::LeftButton, kUndoes},
      {"up-right undoes", 120, -90, Qt::LeftButton, kUndoes},
      {"down-left undoes", -120, 90, Qt::LeftButton, kUndoes},
      {"up-left by 16 pixels is ignored", -16, -90, Qt::LeftButton, kIgnored},
      {"a click is ignored", 0, 0, Qt::LeftButton, kIgnored},
      {"the right button is ignored", 120, 90, Qt::RightButton, kIgnored},
      {"the middle button is ignored", 120, 90, Qt::MiddleButton, kIgnored},
  };
  const QRect plot = chart_->axisRect()->rect();
  const QPoint centre = plot.center();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart_->UndoZoom();
    chart_->replot();
    // Zoom once first, so that an undo has something to undo.
    chart_->ZoomTo(QCPRange(-50, 50), QCPRange(2, 6));
    chart_->replot();
    const QCPRange x0 = chart_->xAxis->range();
    const QCPRange y0 = chart_->yAxis->range();

    QSignalSpy zoomed(chart_.get(), &TMainChart::Zoomed);
    QSignalSpy undone(chart_.get(), &TMainChart::UndoZoomed);
    QCPRange xAtZoom, yAtZoom;
    auto grab = QObject::connect(chart_.get(), &TMainChart::Zoomed, [&] {
      xAtZoom = chart_->xAxis->range();
      yAtZoom = chart_->yAxis->range();
    });
    const QPoint from = centre - QPoint(c.dx / 2, c.dy / 2);
    const QPoint to = from + QPoint(c.dx, c.dy);
    const double expectX0 = chart_->xAxis->pixelToCoord(from.x());
    const double expectX1 = chart_->xAxis->pixelToCoord(to.x());
    const double expectYTop = chart_->yAxis->pixelToCoord(from.y());
    const double expectYBottom = chart_->yAxis->pixelToCoord(to.y());
    Drag(chart_.get(), from, to, c.button);
    QObject::disconnect(grab);

    EXPECT_EQ(zoomed.count(), c.outcome == kZooms ? 1 : 0);
    EXPECT_EQ(undone.count(), c.outcome == kUndoes ? 1 : 0);
    EXPECT_FALSE(chart_->selectionRect()->isActive());
    switch (c.outcome) {
      case kZooms:
        // The axes were set before the event was raised.
        EXPECT_EQ(xAtZoom, chart_->xAxis->range());
        EXPECT_DOUBLE_EQ(chart_->xAxis->range().lower, expectX0);
        EXPECT_DOUBLE_EQ(chart_->xAxis->range().upper, expectX1);
        EXPECT_DOUBLE_EQ(chart_->yAxis->range().lower, expectYBottom);
        EXPECT_DOUBLE_EQ(chart_->yAxis->range().upper, expectYTop);
        EXPECT_EQ(yAtZoom, chart_->yAxis->range());
        break;
      case kUndoes:
        // Half a point beyond points 1 and 256, half a row beyond the first and last row.
        EXPECT_EQ(chart_->xAxis->range(), QCPRange(-127.5, 128.5));
        EXPECT_EQ(chart_->yAxis->range(), QCPRange(-0.5, 10.5));
        break;
      case kIgnored:
        EXPECT_EQ(chart_->xAxis->range(), x0);
        EXPECT_EQ(chart_->yAxis->range(), y0);
        break;
    }
  }
}

TEST_F(ZoomGesture, ZoomNeverNarrowsAnAxisBelowAThousandth) {
  chart_->ZoomTo(QCPRange(1.0, 1.0000001), QCPRange(3.0, 3.0));
  EXPECT_NEAR(chart_->xAxis->range().size(), 0.001, 1e-12);
  EXPECT_NEAR(chart_->yAxis->range().size(), 0.001, 1e-12);
  EXPECT_NEAR(chart_->yAxis->range().center(), 3.0, 1e-12);
}

TEST_F(ZoomGesture, UndoZoomIsRaisedAlsoWhenNoZoomIsInEffect) {
  QSignalSpy undone(chart_.get(), &TMainChart::UndoZoomed);
  chart_->UndoZoom();
  EXPECT_EQ(undone.count(), 1);
  EXPECT_FALSE(chart_->IsZoomed());
}

}  // namespace
}  // namespace orrimap::gui_test
