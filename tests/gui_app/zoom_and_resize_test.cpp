// Zooming, un-zooming and resizing from the main window: the status messages, and the cell
// sizes that the zoom and undo-zoom events compute from the plot area, and a resize again from
// the new one.
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using ZoomAndResize = MainFormTest;

TEST_F(ZoomAndResize, ZoomAndUndoZoomSizeTheCellsFromThePlotArea) {
  Load(GridFile(225), 15, 15);
  TMainChart* chart = form_->MainChart();
  // A fixed plot area lets the cell sizes below be worked out by hand.
  SetPlotArea(chart, QSize(380, 420));

  statuses_.clear();
  chart->UndoZoom();
  // The full view has 256 points across and 225 records up: 380 / 256 is 1.48, giving 1, and 420 /
  // 225 is 1.87, giving 2.
  EXPECT_EQ(Map().GetCellSize(), (CellSize{1, 2}));
  EXPECT_EQ(statuses_, (std::vector<Status>{{"UnZooming Map. Please WAIT..", kRed}}));

  statuses_.clear();
  chart->ZoomTo(QCPRange(-32, 32), QCPRange(4, 7));  // spans 64 and 3
  // 380 / 64 is 5.94, giving 6, and 420 / 3 is 140.
  EXPECT_EQ(Map().GetCellSize(), (CellSize{6, 140}));
  EXPECT_EQ(statuses_, (std::vector<Status>{{"Zooming Map. Please WAIT..", kRed}}));
}

TEST_F(ZoomAndResize, ZoomWithTheMouseSizesTheCellsAndRepaints) {
  Load(GridFile(225), 15, 15);
  TMainChart* chart = form_->MainChart();
  const CellSize full = Map().GetCellSize();
  const QRect plot = chart->axisRect()->rect();
  statuses_.clear();
  // Dragging down and to the right zooms in; the opposite drag below un-zooms. The 5 pixels keep
  // the end point inside the plot.
  Drag(chart, plot.topLeft() + QPoint(5, 5), plot.center(), Qt::LeftButton);
  EXPECT_EQ(statuses_, (std::vector<Status>{{"Zooming Map. Please WAIT..", kRed}, {"Ready.", kBlack}}));
  // The dragged ranges depend on the layout, so the expected size is computed from the axes as
  // they are after the zoom.
  EXPECT_EQ(Map().GetCellSize(),
            CellSizeZoomedView(chart->PlotAreaSize().width(), chart->PlotAreaSize().height(),
                               chart->xAxis->range().size(), chart->yAxis->range().size()));
  statuses_.clear();
  Drag(chart, plot.center(), plot.topLeft() + QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(statuses_, (std::vector<Status>{{"UnZooming Map. Please WAIT..", kRed}, {"Ready.", kBlack}}));
  EXPECT_EQ(Map().GetCellSize(), full);
}

TEST_F(ZoomAndResize, BeforeAnyLoadZoomAndUndoZoomOnlyShowTheirStatus) {
  TMainChart* chart = form_->MainChart();
  const QRect plot = chart->axisRect()->rect();
  Drag(chart, plot.topLeft() + QPoint(5, 5), plot.center(), Qt::LeftButton);
  Drag(chart, plot.center(), plot.topLeft() + QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(statuses_, (std::vector<Status>{{"Zooming Map. Please WAIT..", kRed},
                                            {"Ready.", kBlack},
                                            {"UnZooming Map. Please WAIT..", kRed},
                                            {"Ready.", kBlack}}));
  // Without data there is nothing to fit, and both drags leave the cell size at 3 by 3.
  EXPECT_EQ(Map().GetCellSize(), (CellSize{3, 3}));
  EXPECT_EQ(Map().RowCount(), 0);
}

TEST_F(ZoomAndResize, ResizingShowsItsStatusThenReadyAndSizesTheCellsForTheNewPlotArea) {
  struct Case {
    const char* name;
    bool zoomed;
  };
  for (const Case& c : {Case{"full view", false}, Case{"zoomed", true}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one window. Without this the second would start at 1100 x 900, and the
    // resize below would change nothing.
    form_->resize(700, 600);
    Load(GridFile(225), 15, 15);
    TMainChart* chart = form_->MainChart();
    if (c.zoomed) {
      chart->ZoomTo(QCPRange(-32, 32), QCPRange(4, 7));  // spans 64 and 3
      // Draws the zoomed view now, so that its messages are cleared below and do not mix with
      // those of the resize.
      chart->replot();
    }
    const CellSize before = Map().GetCellSize();
    statuses_.clear();
    form_->resize(1100, 900);
    QApplication::processEvents();
    // Only the first and last status are fixed; a resize may report more in between.
    ASSERT_GE(statuses_.size(), 2u);
    EXPECT_EQ(statuses_.front(), (Status{"Resizing map. Please wait...", kRed}));
    EXPECT_EQ(statuses_.back(), (Status{"Ready.", kBlack}));
    const QSize plot = chart->PlotAreaSize();
    EXPECT_EQ(plot, chart->axisRect()->rect().size());
    // A resize keeps the zoom: the zoomed case still divides by the spans 64 and 3, the full view
    // by all 225 records.
    EXPECT_EQ(Map().GetCellSize(), c.zoomed ? CellSizeZoomedView(plot.width(), plot.height(), 64, 3)
                                            : CellSizeFullView(plot.width(), plot.height(), 225));
    // Makes sure that the new plot area really calls for another cell size; otherwise a size left
    // over from before would pass the check above.
    EXPECT_NE(Map().GetCellSize(), before);
  }
}

}  // namespace
}  // namespace orrimap::gui_test
